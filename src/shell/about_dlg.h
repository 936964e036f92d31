#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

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

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void DoDataExchange();
  // Places the controls from the template, grown until every text fits.
  void LayOut();

  QFrame* m_frame = nullptr;
  QLabel* m_icon = nullptr;
  QLabel* m_product = nullptr;
  QLabel* m_maker = nullptr;
  QLabel* m_stamp = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace pellora
