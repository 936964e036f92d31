#pragma once

#include <QDialog>
#include <QString>
#include <string_view>

class QFrame;
class QLabel;
class QPushButton;

namespace pellora {

// The build's date and time as the build system gives it ("2026-12-22
// 01:29:40", UTC), for the About box; the program sets it as it starts.
void SetBuildTime(std::string_view time);
// "Compiled:" and that time, e.g. "Compiled:Tue Dec 22 01:29:40 2026"; the
// label alone for a time of another form.
QString BuildStamp(std::string_view time);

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
