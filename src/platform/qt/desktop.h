#pragma once

#include <QList>
#include <QUrl>
#include <string_view>

namespace pellora {

// What the program hands to the desktop for a file; tests put in one that records.
class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // Opens the URL with the desktop's handler for it; false when none took it.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Asks the desktop's file manager to show the files selected in their
  // folders; false when the desktop offers no such service.
  virtual bool ShowItems(const QList<QUrl>& files) = 0;
};

// QDesktopServices, and the freedesktop FileManager1 interface on the session bus.
class QtDesktop final : public IDesktop {
 public:
  bool OpenUrl(const QUrl& url) override;
  bool ShowItems(const QList<QUrl>& files) override;
};

// The file URL of a path from its bytes, so that a name that is no UTF-8
// still names its file.
QUrl FileUrl(std::string_view path);

}  // namespace pellora
