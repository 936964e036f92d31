#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace pellora {

class INotifyTarget;

// The modeless "Searching" dialog: a status line and Cancel. Every way of
// cancelling it tells the owner (notify id, code 100) before it goes.
class CSearchingDlg : public QDialog {
  Q_OBJECT

 public:
  CSearchingDlg(int notifyId, INotifyTarget* owner, QWidget* parent);

  void SetStatus(const QString& text);

 private:
  int m_nNotifyID;
  INotifyTarget* m_pOwner;
  QLabel* m_status = nullptr;
};

}  // namespace pellora
