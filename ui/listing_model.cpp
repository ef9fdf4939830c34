/*
 * Serves a three-column table of TaonState::TaonCount rows from copies of either the positions or
 * the velocities, together with the slots' presence flags. TakeValues refreshes the copy, and
 * ShowRows or ShowRowsInSight tell views which rows to repaint; FillListing does both at once.
 * Cell text is made in data on each paint, with the separator asked anew.
 */
#include "ui/listing_model.h"

#include <QTableView>

#include "model/number_text.h"

ListingModel::ListingModel(const TaonState& taons, std::function<char()> decimalSeparator,
                           QObject* parent)
    : QAbstractTableModel(parent), taons_(taons), decimalSeparator_(std::move(decimalSeparator)) {}

void ListingModel::FillListing() {
  TakeValues();
  ShowRows(0, TaonState::TaonCount - 1);
}

void ListingModel::TakeValues() {
  // The comparison is made before the copy takes the new choice, so the header is announced only
  // when positions and velocities actually swap.
  const bool headerChanged = shownVelocities_ != listVelocities_;
  shownVelocities_ = listVelocities_;
  if (shownVelocities_)
    values_ = {taons_.Ux, taons_.Uy, taons_.Uz};
  else
    values_ = {taons_.X, taons_.Y, taons_.Z};
  exists_ = taons_.Exists;
  // A changed header has the table lay itself out anew, which costs more than a pass.
  if (headerChanged) emit headerDataChanged(Qt::Horizontal, 0, 2);
}

void ListingModel::ShowRows(int first, int last) {
  emit dataChanged(index(first, 0), index(last, 2), {Qt::DisplayRole});
}

void ListingModel::ShowRowsInSight(const QTableView* table) {
  const int first = table->rowAt(0);
  if (first < 0) return;
  // rowAt gives -1 below the last row, as when the rows end above the viewport's bottom, so the
  // range then runs to the last row.
  const int last = table->rowAt(table->viewport()->height() - 1);
  ShowRows(first, last < 0 ? TaonState::TaonCount - 1 : last);
}

void ListingModel::SwitchListedValues() {
  SetListVelocities(!ListVelocities());
  FillListing();
}

int ListingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TaonState::TaonCount;
}

int ListingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Row 0 reads slot 1, so the TaonState arrays are indexed one past the row.
  const int slot = index.row() + 1;
  // An absent slot shows an empty cell rather than a number.
  if (exists_[slot] == 0) return QString();
  const long double value = values_[static_cast<std::size_t>(index.column())][slot];
  return QString::fromStdString(FormatFloat(value, decimalSeparator_()));
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  static const char* positions[] = {"X", "Y", "Z"};
  static const char* velocities[] = {"u(x)", "u(y)", "u(z)"};
  if (section < 0 || section > 2) return {};
  return QString::fromLatin1(shownVelocities_ ? velocities[section] : positions[section]);
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
