#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// The entries of a list box: file names, kept in the program's list order
// (ListTextLess) and shown as the names' text.
class ListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int Count() const { return static_cast<int>(m_items.size()); }
  const std::string& Text(int row) const { return m_items[static_cast<std::size_t>(row)]; }
  void Clear();
  // Entries already in list order take the place of all others.
  void Replace(std::vector<std::string> sorted);
  // The new entry's row.
  int Insert(std::string_view text);
  // Merges a batch into its sorted places. A few runs of new entries are
  // inserted as rows, so the view's selection and scroll position follow
  // them; many runs reset the model. Returns true when it reset; row (-1 for
  // none) is moved to where its entry now stands.
  bool Merge(std::vector<std::string> texts, int& row);

 private:
  std::vector<std::string> m_items;
};

}  // namespace pellora
