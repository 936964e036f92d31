#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QUrl;
class QWidget;

namespace pellora {

// The bytes of the file a URL names on this machine; nothing for a URL of
// another scheme or host.
std::optional<std::string> LocalPathBytes(const QUrl& url);

// Takes drops of local files and folders on the widgets it watches: a
// regular file dropped on the file target, folders dropped on the folder
// target. Other URLs are refused; a drag without URLs is left to the widget.
class DropTargets : public QObject {
  Q_OBJECT

 public:
  using Receiver = std::function<void(const std::string& path)>;
  DropTargets(QWidget* fileTarget, Receiver onFile, QWidget* folderTarget, Receiver onFolder,
              QObject* parent);

  // The regular file of the drop, or its folders, in the order dropped.
  static std::optional<std::string> DroppedFile(const QMimeData* mime);
  static std::vector<std::string> DroppedFolders(const QMimeData* mime);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_fileTarget;
  QWidget* m_folderTarget;
  Receiver m_onFile;
  Receiver m_onFolder;
};

}  // namespace pellora
