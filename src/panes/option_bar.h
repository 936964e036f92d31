#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

class QLabel;

namespace pellora {

// The options bar: the search text, paths and extension fields with their
// recent entries (not sorted, entry 0 the most recent), and the Check Case,
// Whole Words, Deep Search and Regular Expression boxes, laid out in dialog
// units.
class COptionBar : public QWidget {
  Q_OBJECT

 public:
  explicit COptionBar(QWidget* parent = nullptr);

  // The combo box or check box with that control number (102 to 108), or null.
  QComboBox* Combo(int id) const;
  QCheckBox* Check(int id) const;

 Q_SIGNALS:
  // Enter was pressed in one of the fields (the frame's command 1).
  void EnterPressed();
  // The extension field's text is being edited, or an entry was picked from its list.
  void ExtEditUpdate();
  void ExtSelEndOk(int index);
  // One of the check boxes was clicked (104, 105, 107 or 108).
  void CheckClicked(int id);

 protected:
  QSize sizeHint() const override;
  // The fields at half their template widths; the captions and boxes whole.
  QSize minimumSizeHint() const override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the controls from the template in the current font's dialog
  // units; the fields share the width beyond the template's.
  void LayOut();

  QComboBox* m_search;
  QComboBox* m_paths;
  QComboBox* m_extensions;
  QCheckBox* m_checkCase;
  QCheckBox* m_deepSearch;
  QCheckBox* m_whole;
  QCheckBox* m_regExp;
  QLabel* m_searchLabel;
  QLabel* m_pathsLabel;
  QLabel* m_extLabel;
  QLabel* m_wordsLabel;
  QSize m_hint;
  QSize m_least;
};

}  // namespace pellora
