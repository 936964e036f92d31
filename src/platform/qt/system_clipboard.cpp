#include "platform/qt/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/display_text.h"

namespace pellora {

std::string SystemClipboard::ToDesktop(std::string_view block) {
  if (!block.empty() && block.back() == '\0') block.remove_suffix(1);
  std::string out;
  out.reserve(block.size());
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n') continue;
    out += block[i];
  }
  return out;
}

std::string SystemClipboard::FromDesktop(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  out += '\0';
  return out;
}

bool SystemClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

bool SystemClipboard::HasAnyData() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && !data->formats().isEmpty();
}

std::optional<std::string> SystemClipboard::GetText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return FromDesktop(ToDocumentBytes(data->text()));
}

bool SystemClipboard::SetText(std::string block) {
  QGuiApplication::clipboard()->setText(DecodeLine(ToDesktop(block)));
  return true;
}

void SystemClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

}  // namespace pellora
