#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QLabel;
class QShowEvent;

namespace pellora {

class INotifyTarget;

// The modeless "Searching" dialog: a status line and Cancel. Every way of
// cancelling it (the button, Escape, the window's close button) tells the
// owner (notify id, code 100) before it goes; it deletes itself.
class CSearchingDlg : public QDialog {
  Q_OBJECT

 public:
  CSearchingDlg(int notifyId, INotifyTarget* owner, QWidget* parent);

  void SetStatus(const QString& text);
  // The whole status text, however much of it the line shows.
  QString Status() const { return m_szStatus; }
  // What Cancel does: tells the owner, then goes.
  void OnCancel();
  // Goes without telling the owner, who drops its reference at once.
  void DestroyWindow();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CentreOnScreen();
  void ShowStatus();

  int m_nNotifyID;
  INotifyTarget* m_pOwner;
  QLabel* m_status = nullptr;
  QString m_szStatus;
  bool m_bClosing = false;
  bool m_bCentred = false;
};

}  // namespace pellora
