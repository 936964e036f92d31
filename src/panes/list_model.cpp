/*
 * Keeps a sorted list of names and tells attached views of each change by Qt's model protocol.
 * Single entries and small batches are announced as row insertions, while large changes are
 * announced as a reset, after which the owner must restore the selection itself.
 */
#include "panes/list_model.h"

#include <algorithm>
#include <iterator>

#include "platform/list_order.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

// More runs than this and one reset is cheaper than the row insertions.
constexpr std::size_t kMaxInsertRuns = 8;

bool Less(const std::string& a, const std::string& b) {
  return ListTextLess(a, b);
}

}  // namespace

int ListModel::rowCount(const QModelIndex& parent) const {
  // A list is flat: only the invalid root index has rows.
  return parent.isValid() ? 0 : Count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return QVariant();
  return PathText(Text(index.row()));
}

void ListModel::Clear() {
  beginResetModel();
  m_items.clear();
  endResetModel();
}

void ListModel::Replace(std::vector<std::string> sorted) {
  beginResetModel();
  m_items.swap(sorted);
  endResetModel();
}

int ListModel::Insert(std::string_view text) {
  std::string entry(text);
  // Takes the place behind any equal entries, so duplicates are kept and stay in order of arrival.
  auto at = std::upper_bound(m_items.begin(), m_items.end(), entry, Less);
  const int row = static_cast<int>(at - m_items.begin());
  beginInsertRows(QModelIndex(), row, row);
  m_items.insert(at, std::move(entry));
  endInsertRows();
  return row;
}

bool ListModel::Merge(std::vector<std::string> texts, int& row) {
  if (texts.empty()) return false;
  // The search hands its batches over sorted already.
  if (!std::is_sorted(texts.begin(), texts.end(), Less))
    std::sort(texts.begin(), texts.end(), Less);
  // The old row each new entry goes in front of; non-decreasing.
  std::vector<std::size_t> places(texts.size());
  std::size_t runs = 0;
  // Both lists are sorted, so each search can start where the last one ended. Neighbours with the
  // same place form one run.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto from = m_items.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : places[i - 1]);
    places[i] = static_cast<std::size_t>(std::upper_bound(from, m_items.end(), texts[i], Less) -
                                         m_items.begin());
    if (i == 0 || places[i] != places[i - 1]) ++runs;
  }
  // Each new entry placed at or before the row pushes it down by one. With b, d in the list, row 1
  // and a, c coming in, the places are 0 and 1, so d moves to row 3.
  if (row >= 0) {
    auto before = std::upper_bound(places.begin(), places.end(), static_cast<std::size_t>(row));
    row += static_cast<int>(before - places.begin());
  }
  if (runs > kMaxInsertRuns) {
    std::vector<std::string> merged;
    merged.reserve(m_items.size() + texts.size());
    // On equal names std::merge takes the old entry first, the same order the insertions below
    // give.
    std::merge(std::make_move_iterator(m_items.begin()), std::make_move_iterator(m_items.end()),
               std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()),
               std::back_inserter(merged), Less);
    beginResetModel();
    m_items.swap(merged);
    endResetModel();
    return true;
  }
  for (std::size_t first = 0; first < texts.size();) {
    std::size_t last = first;
    while (last < texts.size() && places[last] == places[first]) ++last;
    // Every earlier run is already in.
    const auto at = static_cast<int>(places[first] + first);
    // The last row is inclusive, hence the -1. The first row is the old place plus the entries
    // already inserted: place 1 with one entry in gives row 2.
    beginInsertRows(QModelIndex(), at, at + static_cast<int>(last - first) - 1);
    m_items.insert(m_items.begin() + at, std::make_move_iterator(texts.begin() + first),
                   std::make_move_iterator(texts.begin() + last));
    endInsertRows();
    first = last;
  }
  return false;
}

}  // namespace pellora
