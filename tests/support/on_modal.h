#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace pellora::test {

// Runs act on the first modal dialog that comes up, from inside its exec(),
// as the user would act on it. A dialog still open after act is closed, and
// so is any later one, so a test never blocks on exec().
class OnModal {
 public:
  explicit OnModal(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (!m_done) {
        m_done = true;
        m_act(modal);
      }
      if (QApplication::activeModalWidget() == modal) modal->close();
    });
    m_timer.start(10);
  }
  bool Done() const { return m_done; }

 private:
  std::function<void(QWidget*)> m_act;
  QTimer m_timer;
  bool m_done = false;
};

}  // namespace pellora::test
