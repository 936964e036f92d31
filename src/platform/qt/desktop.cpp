/*
 * Hands URLs to the desktop through Qt, and asks the file manager over the session bus once its
 * service is known to be on offer.
 */
#include "platform/qt/desktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QStringList>

namespace pellora {
namespace {

const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

bool HasService(QDBusConnectionInterface* bus, const QString& name) {
  if (bus->isServiceRegistered(name).value()) return true;
  const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
  // A file manager that is not running still counts when the bus can start it on demand.
  return activatable.isValid() && activatable.value().contains(name);
}

}  // namespace

bool QtDesktop::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

bool QtDesktop::ShowItems(const QList<QUrl>& files) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !HasService(bus.interface(), kFileManager))
    return false;
  QStringList uris;
  // Encoded URLs are plain ASCII, so Latin-1 loses nothing.
  for (const QUrl& file : files) uris << QString::fromLatin1(file.toEncoded());
  QDBusMessage call =
      QDBusMessage::createMethodCall(kFileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                                     kFileManager, QStringLiteral("ShowItems"));
  call << uris << QString();
  // Sent without waiting: a file manager that starts slowly must not hold the window.
  return bus.send(call);
}

QUrl FileUrl(std::string_view path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  // Percent-encoding first keeps '#', '?' and '%' from being read as URL syntax: /a#b becomes
  // /a%23b. The path must be absolute, or its first part would be taken for a host.
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

}  // namespace pellora
