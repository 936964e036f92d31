/*
 * Filters the drag and drop events of two widgets and turns a drop into calls to the receiver of
 * the widget it fell on. LocalPathBytes makes the URLs into local paths, and a file or folder test
 * picks those that count. Entering and moving are judged exactly as the drop is, so the user sees
 * beforehand whether it would be taken.
 */
#include "shell/drop_targets.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <filesystem>

namespace pellora {

std::optional<std::string> LocalPathBytes(const QUrl& url) {
  if (!url.isLocalFile()) return std::nullopt;
  const QString host = url.host();
  // An empty host and localhost both mean this machine; a path from another host could name an
  // unrelated file here.
  if (!host.isEmpty() && host != QLatin1String("localhost")) return std::nullopt;
  // From the encoded form: a name's bytes need not be UTF-8.
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (bytes.isEmpty()) return std::nullopt;
  return bytes.toStdString();
}

DropTargets::DropTargets(QWidget* fileTarget, Receiver onFile, QWidget* folderTarget,
                         Receiver onFolder, QObject* parent)
    : QObject(parent),
      m_fileTarget(fileTarget),
      m_folderTarget(folderTarget),
      m_onFile(std::move(onFile)),
      m_onFolder(std::move(onFolder)) {
  for (QWidget* target : {fileTarget, folderTarget}) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }
}

std::optional<std::string> DropTargets::DroppedFile(const QMimeData* mime) {
  for (const QUrl& url : mime->urls()) {
    const std::optional<std::string> path = LocalPathBytes(url);
    // With ec, a path that cannot be examined counts as no match; without it the test could throw
    // inside event handling.
    std::error_code ec;
    // Only a regular file: a pipe or a device would block the program.
    if (path && std::filesystem::is_regular_file(*path, ec)) return path;
  }
  return std::nullopt;
}

std::vector<std::string> DropTargets::DroppedFolders(const QMimeData* mime) {
  std::vector<std::string> folders;
  for (const QUrl& url : mime->urls()) {
    const std::optional<std::string> path = LocalPathBytes(url);
    std::error_code ec;
    if (path && std::filesystem::is_directory(*path, ec)) folders.push_back(*path);
  }
  return folders;
}

bool DropTargets::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (watched != m_fileTarget && watched != m_folderTarget) return false;
  // Qt derives its drag enter and drag move events from QDropEvent, so the cast holds for all
  // three types.
  auto* drop = static_cast<QDropEvent*>(event);
  const QMimeData* mime = drop->mimeData();
  if (!mime || !mime->hasUrls()) return false;
  const bool forFile = watched == m_fileTarget;
  std::optional<std::string> file;
  std::vector<std::string> folders;
  if (forFile)
    file = DroppedFile(mime);
  else
    folders = DroppedFolders(mime);
  // At most one of the two was filled, so both being empty means nothing suits this widget.
  // Returning true keeps the widget from handling the drag itself.
  if (!file && folders.empty()) {
    drop->ignore();
    return true;
  }
  drop->acceptProposedAction();
  if (type != QEvent::Drop) return true;
  if (file) m_onFile(*file);
  for (const std::string& folder : folders) m_onFolder(folder);
  return true;
}

}  // namespace pellora
