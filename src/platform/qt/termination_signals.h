#pragma once

#include <QObject>

class QSocketNotifier;

namespace pellora {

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

}  // namespace pellora
