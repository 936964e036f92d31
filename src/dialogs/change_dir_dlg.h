#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pellora {

// The modal Change Drive/Directory dialog. It changes the process's working
// directory itself while the user moves: a double-click on a "[name]" entry
// of "Directories" enters that subdirectory ("[..]" the parent), a pick in
// "Drives" makes that root ("[-/path/-]") the working directory. OK and
// Cancel both leave the directory where the user went.
class CChangeDirDlg : public QDialog {
  Q_OBJECT

 public:
  // roots are the paths "Drives" offers, each ending with "/".
  CChangeDirDlg(QWidget* parent, std::vector<std::string> roots);
  ~CChangeDirDlg() override;

  // The selected directory entry and drive entry as OK left them, and the
  // working directory after the last change.
  QString m_strDir;
  QString m_strDrive;
  QString m_strPath;

  // The entry that stands for a directory or a root, and the path it names.
  static QString DirEntry(const std::string& name);
  static QString DriveEntry(const std::string& root);
  static std::string DriveEntryPath(const QString& entry);

 public Q_SLOTS:
  void accept() override;

 private:
  void LayOut();
  void OnInitDialog();
  void OnDirListDblClk(QListWidgetItem* item);
  void OnDriveSelChange(int index);
  // Lists the working directory's subdirectories, "[..]" first except at
  // the root, shows the path in text 120 and keeps it in m_strPath.
  void FillDirList();
  void FillDriveList();
  // Changes the working directory; a directory that cannot be entered
  // leaves it where it was, as the listing would.
  static void ChangeTo(const std::string& path);

  std::vector<std::string> m_roots;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QLabel* m_dirsLabel;
  QLabel* m_path;
  QListWidget* m_dirs;
  QLabel* m_drivesLabel;
  QComboBox* m_drives;
};

}  // namespace pellora
