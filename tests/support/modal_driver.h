#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace pellora::test {

// Runs action on the modal dialog of type Dialog once its exec() is under
// way. Whatever the action leaves open is cancelled, so a test never blocks
// on the dialog; the wait goes with context, and ends after a few hundred
// turns of the event loop without such a dialog.
template <class Dialog>
void WhenModal(QObject* context, std::function<void(Dialog&)> action, int turns = 500) {
  QTimer::singleShot(0, context, [context, action, turns] {
    auto* dlg = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dlg) {
      if (turns > 0) WhenModal<Dialog>(context, action, turns - 1);
      return;
    }
    action(*dlg);
    if (dlg->isVisible()) dlg->reject();
  });
}

}  // namespace pellora::test
