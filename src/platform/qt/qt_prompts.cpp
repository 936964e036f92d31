#include "platform/qt/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/path_text.h"

namespace pellora {
namespace {

QMessageBox::Icon IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::kNone:
      return QMessageBox::NoIcon;
    case PromptIcon::kInformation:
      return QMessageBox::Information;
    case PromptIcon::kQuestion:
      return QMessageBox::Question;
    case PromptIcon::kStop:
      return QMessageBox::Critical;
    case PromptIcon::kExclamation:
      break;
  }
  return QMessageBox::Warning;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::kSaveDiscardCancel:
      return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case PromptButtons::kOk:
      break;
  }
  return QMessageBox::Ok;
}

PromptAnswer AnswerOf(int button, PromptButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return PromptAnswer::kOk;
    case QMessageBox::Yes:
      return PromptAnswer::kYes;
    case QMessageBox::No:
      return PromptAnswer::kNo;
    case QMessageBox::Save:
      return PromptAnswer::kSave;
    case QMessageBox::Discard:
      return PromptAnswer::kDiscard;
    case QMessageBox::Cancel:
      return PromptAnswer::kCancel;
    default:
      break;
  }
  // Closed by its close box or Escape.
  return NullPrompts::SafeAnswer(buttons);
}

}  // namespace

PromptAnswer QtPrompts::Ask(const Prompt& prompt) {
  QWidget* owner = m_owner ? m_owner : QApplication::activeWindow();
  // Texts may hold file names: their bytes are shown as the file dialogs show them.
  const QString caption =
      prompt.caption.empty() ? QApplication::applicationName() : PathText(prompt.caption);
  QMessageBox box(IconOf(prompt.icon), caption, PathText(prompt.text), ButtonsOf(prompt.buttons),
                  owner);
  if (prompt.buttons == PromptButtons::kSaveDiscardCancel) box.setDefaultButton(QMessageBox::Save);
  return AnswerOf(box.exec(), prompt.buttons);
}

}  // namespace pellora
