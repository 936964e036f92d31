#pragma once

#include <QDialog>

class QTextBrowser;

namespace pellora {

// The program's user guide, built into the program.
class CHelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CHelpWindow(QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return m_browser; }
  static const char* kPageUrl;

 private:
  QTextBrowser* m_browser;
};

}  // namespace pellora
