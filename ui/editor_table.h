#pragma once
// The editor's table DaonsTable: a header row (X, Y, Z or u(x), u(y), u(z)) and the 60
// slots, each with its number in the fixed left column; the corner cell holds a text of
// its own. Read-only: the cells show the state, they do not edit it.

#include <QTableView>

class ListingModel;

class EditorTable : public QTableView {
  Q_OBJECT

 public:
  EditorTable(ListingModel* model, QWidget* parent);

  void SetCornerText(const QString& text);
  const QString& CornerText() const { return cornerText_; }
  // The text of a cell as the table shows it, with the rows and columns of a grid whose
  // first row and column are fixed: row 0 is the header row, column 0 the number column.
  QString CellText(int row, int column) const;
  // The selected slot, 1..60.
  int CurrentRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* corner_ = nullptr;
  QString cornerText_;
};
