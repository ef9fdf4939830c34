#pragma once
// The listing DaonsTable: positions (X, Y, Z) or velocities (u(x), u(y), u(z)) of the 60
// slots. The model holds a copy of the values; the text of a cell is made only when a
// table paints it, so a refresh costs the rows on screen, not all 60.

#include <QAbstractTableModel>
#include <array>
#include <functional>

#include "model/taon_state.h"

class QTableView;

class ListingModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // decimalSeparator is asked whenever a number is written.
  ListingModel(const TaonState& taons, std::function<char()> decimalSeparator,
               QObject* parent = nullptr);

  // Copies the current positions or velocities and the presence flags of every slot, and
  // tells the tables that every row changed.
  void FillListing();
  // The copy of FillListing alone: tables show it when they next paint a row, or once
  // they are told with ShowRows.
  void TakeValues();
  // Tells the tables that rows first..last (0-based) changed.
  void ShowRows(int first, int last);
  // ShowRows for the rows table has in sight: rows out of sight show the values when they
  // are scrolled into view.
  void ShowRowsInSight(const QTableView* table);

  bool ListVelocities() const { return listVelocities_; }
  void SetListVelocities(bool on) { listVelocities_ = on; }
  // Positions or velocities, the others than listed now, filled.
  void SwitchListedValues();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const TaonState& taons_;
  std::function<char()> decimalSeparator_;
  bool listVelocities_ = false;
  bool shownVelocities_ = false;  // what the copy holds
  std::array<Coordinates, 3> values_{};
  TaonArray<std::uint8_t> exists_{};
};
