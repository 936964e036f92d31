#include "platform/qt/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <optional>

#include "platform/qt/display_text.h"

namespace pellora {
namespace {

// The program's own block, offered beside the text: a copy pastes back byte
// for byte, whatever its encoding, and without a conversion.
const QString kBlockFormat = QStringLiteral("application/x-pellora-block");
const QString kTextFormat = QStringLiteral("text/plain");

// Clipboard data made from one block, converted once and only when someone
// asks for the text: a copy of a million lines hands the desktop one object
// at once, and the desktop's repeated requests cost no further conversion.
class BlockMimeData final : public QMimeData {
 public:
  explicit BlockMimeData(std::string block) : m_block(std::move(block)) {}
  const std::string& Block() const { return m_block; }

  QStringList formats() const override { return {kTextFormat, kBlockFormat}; }
  bool hasFormat(const QString& format) const override {
    return format == kTextFormat || format == kBlockFormat;
  }

 protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    if (format == kBlockFormat) {
      return QByteArray(m_block.data(), static_cast<qsizetype>(m_block.size()));
    }
    if (format != kTextFormat) return {};
    if (!m_text) m_text = DecodeLine(SystemClipboard::ToDesktop(m_block));
    return *m_text;
  }

 private:
  std::string m_block;
  mutable std::optional<QString> m_text;
};

}  // namespace

std::string SystemClipboard::ToDesktop(std::string_view block) {
  if (!block.empty() && block.back() == '\0') block.remove_suffix(1);
  std::string out;
  out.reserve(block.size());
  // Every CR LF loses its CR; a CR alone stays.
  for (std::size_t at = 0; at < block.size();) {
    std::size_t cr = block.find('\r', at);
    if (cr == std::string_view::npos || cr + 1 == block.size()) {
      out.append(block.substr(at));
      break;
    }
    out.append(block.substr(at, cr - at));
    if (block[cr + 1] != '\n') out += '\r';
    at = cr + 1;
  }
  return out;
}

std::string SystemClipboard::FromDesktop(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 1);
  // Every LF that no CR precedes gains one.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, lf - at));
    if (lf == 0 || text[lf - 1] != '\r') out += '\r';
    out += '\n';
    at = lf + 1;
  }
  out += '\0';
  return out;
}

bool SystemClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && (data->hasText() || data->hasFormat(kBlockFormat));
}

bool SystemClipboard::HasAnyData() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && !data->formats().isEmpty();
}

std::optional<std::string> SystemClipboard::GetText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return std::nullopt;
  if (const auto* own = dynamic_cast<const BlockMimeData*>(data)) return own->Block();
  if (data->hasFormat(kBlockFormat)) {
    const QByteArray block = data->data(kBlockFormat);
    return std::string(block.constData(), static_cast<std::size_t>(block.size()));
  }
  if (!data->hasText()) return std::nullopt;
  const QByteArray utf8 = data->text().toUtf8();
  return FromDesktop(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool SystemClipboard::SetText(std::string block) {
  QGuiApplication::clipboard()->setMimeData(new BlockMimeData(std::move(block)));
  return true;
}

void SystemClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

}  // namespace pellora
