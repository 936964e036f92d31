#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/exchange_dialog.h"
#include "document/translation.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pellora {

// "String Translation": builds the table of old=new pairs, as typed, and
// names the input and output files. The opener decodes and runs the table.
class CTranslateDlg : public ExchangeDialog {
 public:
  // Asks for a file under the title; output is set for the output file.
  // Gives the chosen path, or empty when the user cancels.
  using FilePicker = std::function<QString(QWidget* parent, const QString& title, bool output)>;

  CTranslateDlg(QWidget* parent, IPrompts* prompts, FilePicker picker);

  // Old and New take at most this many characters.
  static constexpr int kMaxStringChars = 999;

  std::string m_strOld;
  std::string m_strNew;
  std::string m_strIn;
  std::string m_strOut;
  std::vector<TransEntry>* m_pTable = nullptr;

  // The table the pairs go to; the pairs it already holds, as typed, are
  // listed, so that a table can be taken up again.
  void SetTable(std::vector<TransEntry>* table);

  // "Do It": the pair still in Old and New joins the table first.
  void accept() override;

 private:
  void LayOut() override;
  void OnMore();
  void OnBrowse(std::string* member, const char* title, bool output);
  // Adds the typed pair to the list and the table and empties the fields.
  void AddPair();

  FilePicker m_picker;
  QLabel* m_reminder;
  QLabel* m_oldLabel;
  QLineEdit* m_old;
  QLabel* m_newLabel;
  QLineEdit* m_new;
  QGroupBox* m_stringsGroup;
  QLabel* m_inLabel;
  QLineEdit* m_in;
  QPushButton* m_browseIn;
  QLabel* m_outLabel;
  QLineEdit* m_out;
  QPushButton* m_browseOut;
  QGroupBox* m_filesGroup;
  QLabel* m_tableLabel;
  QListWidget* m_listTable;
  QPushButton* m_more;
  QPushButton* m_doIt;
  QPushButton* m_cancel;
};

}  // namespace pellora
