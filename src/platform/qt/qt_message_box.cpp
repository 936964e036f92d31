/*
 * Shows a modal warning; the call returns only once the user has dismissed the box.
 */
#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/display_text.h"

namespace pellora {

void QtMessageBox::Show(std::string_view text) {
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(),
                       DecodeLine(text));
}

}  // namespace pellora
