#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace pellora {

class QtPrompts;

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C in the terminal)
// become an ordinary close request on the GUI thread, so the settings are
// saved and a running command ends first.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 Q_SIGNALS:
  void Requested();

 private:
  static void Handle(int signal);
  void Drain();

  QSocketNotifier* m_notifier = nullptr;
};

// Each request closes window as its close box would. A message box up at the
// time is answered first as its close box would answer it, so that the
// command that asked ends and a close held for it goes ahead.
void CloseOnTermination(TerminationSignals& signals, QWidget& window, QtPrompts& prompts);

}  // namespace pellora
