#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace pellora {

// File names are bytes on disk; these convert them for display and back the
// way the rest of the desktop does (the locale's encoding, UTF-8 here).
inline QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string PathBytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace pellora
