#pragma once

#include <QDialog>

#include "dialogs/find_replace_request.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellora {

class IPrompts;

// The modeless Replace dialog: "Find what:" and "Replace with:", the whole
// word, match case, regular expression and across lines boxes (the last
// enabled only while the third is set), and Find Next (the default button),
// Replace, Replace All and Cancel. Each press emits one Request read from
// the fields; the three search buttons stay disabled while "Find what:" is
// empty. Given prompts, a press with a pattern the engines refuse is told
// there and sends nothing.
//
// It deletes itself when closed. However it goes (Cancel, Escape, the close
// box, or destroyed with its parent) it first emits exactly one request with
// FR_DIALOGTERM. The owner keeps a QPointer to bring the open dialog forward
// with Present instead of opening another, and clears it on FR_DIALOGTERM:
// the QPointer alone stays set until the deferred deletion.
//
// Cancel pressed while the owner runs a long Replace All that pumps events
// arrives, inside that run, as FR_DIALOGTERM: the owner takes it as "stop".
// The window goes at once, but the dialog is not deleted before the press
// that started the run has returned, so the run never loses it underfoot; a
// slot must not delete it either. When the owner is also the parent, the
// request sent on its destruction would reach it half destroyed: such an
// owner disconnects in its destructor.
class CFindReplaceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFindReplaceDlg(QWidget* parent);
  ~CFindReplaceDlg() override;

  // Shows, raises and activates the window, with "Find what:" focused and
  // its text selected.
  void Present();
  // Where a refused pattern is told; null sends every press as it is.
  void SetPrompts(IPrompts* prompts) { m_prompts = prompts; }
  void SetRegularExpression(bool on);

 Q_SIGNALS:
  void Request(const FindReplaceRequest& request);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Places the controls in the current font's dialog units.
  void LayOut();
  void UpdateButtons();
  FindReplaceRequest Read(unsigned action) const;
  void Send(unsigned action);
  // The one FR_DIALOGTERM request; later calls do nothing.
  void SendTerm();
  void Emit(const FindReplaceRequest& request);

  QLabel* m_findLabel;
  QLineEdit* m_findWhat;
  QLabel* m_replaceLabel;
  QLineEdit* m_replaceWith;
  QCheckBox* m_wholeWord;
  QCheckBox* m_matchCase;
  QCheckBox* m_regExp;
  QCheckBox* m_acrossLines;
  QPushButton* m_findNext;
  QPushButton* m_replace;
  QPushButton* m_replaceAll;
  QPushButton* m_cancel;
  IPrompts* m_prompts = nullptr;
  bool m_bTermSent = false;
  int m_nEmitting = 0;         // Request emissions under way
  bool m_bDeleteHeld = false;  // a deletion that waits for them to end
};

}  // namespace pellora
