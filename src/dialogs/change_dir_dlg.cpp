/*
 * Walks the file system with two lists of bracketed entries, moving the process's working
 * directory at each step. A double-click or a drive pick turns the entry's text back into a path,
 * calls chdir, then refills the directory list from wherever the process now stands. The working
 * directory is thus the state that the handlers share, and accept only records the entries that
 * are picked at that moment.
 */
#include "dialogs/change_dir_dlg.h"

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/dialog_places.h"
#include "dialogs/template_layout.h"
#include "platform/dir_choices.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

constexpr Place kOk{105, 20, 36, 14};
constexpr Place kCancel{105, 37, 36, 14};
constexpr Place kDirList{14, 38, 72, 78};
constexpr Place kDirsLabel{14, 9, 56, 8};
constexpr Place kDrivesLabel{14, 121, 30, 8};
constexpr Place kDriveCombo{14, 132, 72, 12};
constexpr Place kPathText{14, 22, 73, 10};
constexpr int kTemplateWidth = 151, kTemplateHeight = 155;

const QString kParentEntry = QStringLiteral("[..]");

// The entry's text as a path relative to the working directory.
std::string DirEntryPath(const QString& entry) {
  // Cuts only the outer brackets, so brackets inside a name survive: "[src]" has 5 characters, and
  // mid(1, 3) gives "src".
  return PathBytes(entry.mid(1, entry.size() - 2));
}

}  // namespace

CChangeDirDlg::CChangeDirDlg(QWidget* parent, std::vector<std::string> roots)
    : QDialog(parent), m_roots(std::move(roots)) {
  setWindowTitle(QStringLiteral("Change Drive/Directory"));
  setModal(true);

  // Creation order is the tab order.
  m_ok = MakeOkButton("OK", this);
  m_cancel = MakeCancelButton(this);
  m_dirs = new QListWidget(this);
  m_dirs->setObjectName(QStringLiteral("dirs"));
  m_dirs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_dirsLabel = new QLabel(QStringLiteral("Directories"), this);
  m_drivesLabel = new QLabel(QStringLiteral("Drives"), this);
  m_drives = new QComboBox(this);
  m_drives->setObjectName(QStringLiteral("drives"));
  m_path = new QLabel(QStringLiteral("Static"), this);
  m_path->setObjectName(QStringLiteral("path"));

  connect(m_dirs, &QListWidget::itemDoubleClicked, this, &CChangeDirDlg::OnDirListDblClk);
  // activated fires for the user's picks only, so setCurrentIndex in FillDriveList does not come
  // back here and change the directory.
  connect(m_drives, &QComboBox::activated, this, &CChangeDirDlg::OnDriveSelChange);
  LayOut();
  OnInitDialog();
  // OK was made first and leads the tab order, so the list has to be given the focus explicitly.
  m_dirs->setFocus();
}

CChangeDirDlg::~CChangeDirDlg() = default;

QString CChangeDirDlg::DirEntry(const std::string& name) {
  return QLatin1Char('[') + PathText(name) + QLatin1Char(']');
}

QString CChangeDirDlg::DriveEntry(const std::string& root) {
  return QStringLiteral("[-") + PathText(root) + QStringLiteral("-]");
}

std::string CChangeDirDlg::DriveEntryPath(const QString& entry) {
  // Undoes DriveEntry by dropping two characters at each end: "[-/mnt/-]" has 9, and mid(2, 5)
  // gives "/mnt/".
  return PathBytes(entry.mid(2, entry.size() - 4));
}

void CChangeDirDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_ok, kOk},
                {m_cancel, kCancel},
                {m_dirs, kDirList},
                {m_dirsLabel, kDirsLabel},
                {m_drivesLabel, kDrivesLabel},
                {m_drives, kDriveCombo},
                {m_path, kPathText, false}});
}

void CChangeDirDlg::OnInitDialog() {
  FillDirList();
  FillDriveList();
}

void CChangeDirDlg::FillDirList() {
  const std::string dir = WorkingDirectory();
  m_dirs->clear();
  if (dir != "/") m_dirs->addItem(kParentEntry);
  for (const std::string& name : Subdirectories(dir)) m_dirs->addItem(DirEntry(name));
  m_strPath = PathText(dir);
  m_path->setText(m_strPath);
  m_path->setToolTip(m_strPath);
}

void CChangeDirDlg::FillDriveList() {
  const std::string dir = WorkingDirectory();
  m_drives->clear();
  // The current drive is the root that holds the working directory most closely.
  int current = -1;
  std::size_t longest = 0;
  for (const std::string& root : m_roots) {
    // A prefix test in which the longest match wins: for "/mnt/data", the root "/" matches with 1
    // character and "/mnt/" with 5, so "/mnt/" is current whatever their order. The closing slash
    // keeps "/mnt/" from matching "/mntx".
    if (dir.compare(0, root.size(), root) == 0 && root.size() >= longest) {
      longest = root.size();
      // Taken before addItem, the count is the index this root is about to get.
      current = m_drives->count();
    }
    m_drives->addItem(DriveEntry(root));
  }
  // If no root matched, -1 leaves the box without a current entry.
  m_drives->setCurrentIndex(current);
}

void CChangeDirDlg::ChangeTo(const std::string& path) {
  // No word of its own: the lists then show where it stayed.
  if (::chdir(path.c_str()) != 0) return;
}

void CChangeDirDlg::OnDirListDblClk(QListWidgetItem* item) {
  if (!item) return;
  const QString entry = item->text();
  // Both forms are relative paths, which works because the list was filled from the directory that
  // chdir starts from.
  ChangeTo(entry == kParentEntry ? std::string("..") : DirEntryPath(entry));
  FillDirList();
}

void CChangeDirDlg::OnDriveSelChange(int index) {
  if (index < 0) return;
  ChangeTo(DriveEntryPath(m_drives->itemText(index)));
  FillDirList();
}

void CChangeDirDlg::accept() {
  const QListWidgetItem* item = m_dirs->currentItem();
  // A current item need not be selected, so both are checked; otherwise the member becomes empty.
  // The text keeps its brackets.
  m_strDir = item && item->isSelected() ? item->text() : QString();
  m_strDrive = m_drives->currentText();
  QDialog::accept();
}

}  // namespace pellora
