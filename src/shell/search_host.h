#pragma once

#include <QString>
#include <cstddef>
#include <string>

class QCheckBox;
class QWidget;

namespace pellora {

class CListBox;
class INotifyTarget;
class IPrompts;

// What a multi-file search needs of the window it runs in, and no more: the
// options bar's fields and boxes as they are now, the results list, the
// status line, the file shown, a parent and an owner for its progress
// dialog, and where a refused pattern is told.
class ISearchHost {
 public:
  virtual ~ISearchHost() = default;
  // A field's text cut to maxCount - 1 bytes, never inside a character.
  virtual std::string SearchField(int id, std::size_t maxCount) const = 0;
  // A box of the options bar; Whole Words and Deep Search act while a search runs.
  virtual QCheckBox* SearchBox(int id) const = 0;
  virtual CListBox* SearchResults() const = 0;
  virtual void TellSearchStatus(const QString& text) = 0;
  // The name of the file shown, empty when none.
  virtual std::string ShownFile() const = 0;
  // Named in full, so that results found under it are full paths.
  virtual std::string WorkingDir() const = 0;
  virtual QWidget* SearchDialogParent() = 0;
  // Told when the progress dialog is cancelled, whichever way.
  virtual INotifyTarget* SearchDialogOwner() = 0;
  // A search has begun or ended.
  virtual void SearchStateChanged() = 0;
  virtual IPrompts& SearchPrompts() = 0;
};

}  // namespace pellora
