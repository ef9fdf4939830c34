#include "ui/editor_table.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPaintEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include "model/scene.h"
#include "ui/listing_model.h"

namespace {

constexpr int CellWidth = 92;
constexpr int CellHeight = 18;

}  // namespace

EditorTable::EditorTable(ListingModel* model, QWidget* parent) : QTableView(parent) {
  setModel(model);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);  // Tab goes on to the next control, not the next cell
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideNone);  // a long number is cut, as in a grid
  setWordWrap(false);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);  // the fixed cells select nothing
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(CellHeight);
  }
  horizontalHeader()->setDefaultSectionSize(CellWidth);
  horizontalHeader()->setFixedHeight(CellHeight);
  verticalHeader()->setDefaultSectionSize(CellHeight);
  verticalHeader()->setFixedWidth(CellWidth);
  setCornerButtonEnabled(false);
  // The corner is a button of the view; it gets the corner text painted on it.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
  setCurrentIndex(model->index(0, 0));
}

void EditorTable::SetCornerText(const QString& text) {
  cornerText_ = text;
  if (corner_) corner_->update();
}

QString EditorTable::CellText(int row, int column) const {
  if (row == 0 && column == 0) return cornerText_;
  if (row == 0) return model()->headerData(column - 1, Qt::Horizontal).toString();
  if (column == 0) return model()->headerData(row - 1, Qt::Vertical).toString();
  return model()->index(row - 1, column - 1).data().toString();
}

int EditorTable::CurrentRow() const {
  const int row = currentIndex().row();
  return row < 0 ? 1 : row + 1;
}

bool EditorTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    QStylePainter painter(corner_);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    // The corner is a fixed cell like the others, not a disabled button.
    option.state |= QStyle::State_Enabled;
    option.palette = palette();
    option.rect = corner_->rect();
    option.text = cornerText_;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_Header, option);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}
