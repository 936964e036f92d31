#pragma once

#include <QString>
#include <QtGlobal>

namespace pellora::test {

// The offscreen platform cannot raise a window and says so each time a
// dialog is brought forward; the tests that do so drop just that warning.
inline void DropRaiseWarnings() {
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("does not support raise()"))) return;
        if (previous) previous(type, context, text);
      });
}

}  // namespace pellora::test
