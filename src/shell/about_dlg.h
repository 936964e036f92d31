#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace pellora {

// "Compiled:" and the build's date and time, e.g. "Compiled:Tue Dec 22 01:29:40 2026".
QString BuildStamp();

// The About box: the icon, the product and the build stamp (control 129).
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  // The text of control 129.
  QString StampText() const;

 private:
  void DoDataExchange();
  QLabel* m_stamp = nullptr;
};

}  // namespace pellora
