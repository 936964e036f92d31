/*
 * Turns termination signals into a Qt signal by way of a pipe. The handler writes one byte, and a
 * notifier on the read end has Drain empty the pipe and emit Requested from the event loop.
 * CloseOnTermination ties that to a window and its prompts.
 */
#include "platform/qt/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

#include "platform/qt/qt_prompts.h"

namespace pellora {
namespace {

int g_pipe[2] = {-1, -1};

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // Without a pipe no handler is installed, so the signals keep their former action.
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
  struct sigaction action = {};
  action.sa_handler = &TerminationSignals::Handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

void TerminationSignals::Handle(int) {
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);  // async-signal-safe
}

void TerminationSignals::Drain() {
  char buffer[64];
  // The read end does not block, so the loop ends once the pipe is empty; signals that arrived
  // together make one request.
  while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
  Q_EMIT Requested();
}

void CloseOnTermination(TerminationSignals& signals, QWidget& window, QtPrompts& prompts) {
  QObject::connect(&signals, &TerminationSignals::Requested, &window,
                   [window = QPointer<QWidget>(&window), &prompts] {
                     prompts.DismissAll();
                     if (window) window->close();
                   });
}

}  // namespace pellora
