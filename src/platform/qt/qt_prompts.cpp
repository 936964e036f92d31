#include "platform/qt/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/qt/path_text.h"
#include "platform/qt/rect_inside.h"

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
  // The exclamation case breaks out to here, and so would a value outside the enumeration, so the
  // function returns an icon on every path.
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

// A message box that takes its place once it has its size, which it works
// out only as it is shown: centred over a window, and on that window's screen.
class CentredBox final : public QMessageBox {
 public:
  CentredBox(const Prompt& prompt, QWidget* parent, QWidget* over)
      : QMessageBox(IconOf(prompt.icon), Caption(prompt), PathText(prompt.text),
                    ButtonsOf(prompt.buttons), parent),
        m_over(over) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (m_over) CentreOver(m_over->window());
  }

 private:
  // Texts may hold file names: their bytes are shown as the file dialogs show them.
  static QString Caption(const Prompt& prompt) {
    return prompt.caption.empty() ? QApplication::applicationName() : PathText(prompt.caption);
  }
  void CentreOver(const QWidget* window) {
    QRect place(QPoint(), frameGeometry().size());
    place.moveCenter(window->frameGeometry().center());
    // A box larger than the screen keeps its top left corner in reach.
    if (const QScreen* screen = window->screen())
      place = Inside(place, screen->availableGeometry());
    move(place.topLeft());
  }

  QPointer<QWidget> m_over;
};

}  // namespace

PromptAnswer QtPrompts::Ask(const Prompt& prompt) {
  QWidget* active = QApplication::activeWindow();
  QWidget* parent = active ? active : m_window.data();
  CentredBox box(prompt, parent, m_window ? m_window.data() : parent);
  if (prompt.buttons == PromptButtons::kSaveDiscardCancel) box.setDefaultButton(QMessageBox::Save);
  m_open.emplace_back(&box);
  const int button = box.exec();
  m_open.pop_back();
  return AnswerOf(button, prompt.buttons);
}

void QtPrompts::DismissAll() {
  for (const QPointer<QMessageBox>& box : m_open) {
    if (box) box->reject();
  }
}

}  // namespace pellora
