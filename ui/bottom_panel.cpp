// The bottom panel Pan: page control (listing, colours, commentary), scene name, schemes.

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <tuple>

#include "ui/control_helpers.h"
#include "ui/main_controls.h"
#include "ui/window_fonts.h"

namespace {

constexpr int ListingRowHeight = 18;
constexpr int ListingHeaderHeight = 20;
constexpr int ListingColumnWidth = 54;

QTableView* BuildListing(QWidget* page) {
  auto* table = new QTableView(page);
  Place(table, "DaonsTable", 0, 6, 349, 82);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table->setCornerButtonEnabled(false);
  table->setTextElideMode(Qt::ElideNone);  // a long number is cut, as in a grid
  table->setWordWrap(false);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control, not the next cell
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setMinimumSectionSize(ListingRowHeight);
  table->verticalHeader()->setDefaultSectionSize(ListingRowHeight);
  table->verticalHeader()->setFixedWidth(ListingColumnWidth);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setFixedHeight(ListingHeaderHeight);
  table->horizontalHeader()->setMinimumSectionSize(8);
  table->horizontalHeader()->setDefaultSectionSize(ListingColumnWidth);
  return table;
}

// One split button and its two range fields, which only label it.
QRadioButton* BuildSplit(QWidget* page, const char* name, int x, const char* lowName,
                         const char* lowText, int lowX, const char* highName, const char* highText,
                         int highX) {
  auto* button = new QRadioButton(page);
  Place(button, name, x, 104, 17, 17);
  for (auto [fieldName, text, fieldX, color] :
       {std::tuple{lowName, lowText, lowX, window_colors::Lime},
        std::tuple{highName, highText, highX, window_colors::Yellow}}) {
    QLineEdit* field = MakeEdit(page, fieldName, QString::fromLatin1(text), fieldX, 104, 49, 21);
    field->setReadOnly(true);
    field->setCursorPosition(0);
    field->setFocusPolicy(Qt::NoFocus);
    SetBaseColor(field, color);
  }
  return button;
}

void BuildListingTab(QWidget* page, BottomPanel& panel) {
  panel.DaonsTable = BuildListing(page);
  auto* colours = new QGroupBox(QStringLiteral("Colours"), page);
  Place(colours, "Colours", -4, 88, 353, 41);
  colours->lower();
  panel.Ak = BuildSplit(page, "Ak", 0, "Edit7", "1  -:- 30", 16, "Edit8", "31 -:- 60", 64);
  panel.Bk = BuildSplit(page, "Bk", 112, "Edit9", "1  -:- 45", 128, "Edit10", "46 -:- 60", 176);
  panel.Ck = BuildSplit(page, "Ck", 232, "Edit11", "1  -:- 50", 248, "Edit12", "51 -:- 60", 292);
  auto* split = new QButtonGroup(page);
  for (QRadioButton* button : {panel.Ak, panel.Bk, panel.Ck}) split->addButton(button);
  panel.Ak->setChecked(true);
}

QRadioButton* BuildScheme(QWidget* pan, const char* name, const char* caption, int x, int width) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), pan);
  Place(button, name, x, 0, width, 17);
  button->setFont(SerifPixelFont(19, true));
  SetTextColor(button, window_colors::Blue);
  return button;
}

}  // namespace

BottomPanel BuildBottomPanel(QWidget* client) {
  BottomPanel panel;
  panel.Pan = new QWidget(client);
  panel.Pan->setObjectName(QStringLiteral("Pan"));

  panel.PageControl = new QTabWidget(panel.Pan);
  Place(panel.PageControl, "PageControl", 2, 0, 359, 152);
  // Tabs as narrow as the design's, so that the scheme buttons beside them stay clear.
  panel.PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 5px; }"));
  auto* listing = new QWidget;
  listing->setObjectName(QStringLiteral("TabSheet1"));
  BuildListingTab(listing, panel);
  panel.PageControl->addTab(listing, QStringLiteral("Listing"));
  auto* commentary = new QWidget;
  commentary->setObjectName(QStringLiteral("TabSheet2"));
  panel.Comment = new QPlainTextEdit(QStringLiteral("No Comment"), commentary);
  Place(panel.Comment, "Comment", 0, 0, 341, 123);
  panel.Comment->setTabChangesFocus(true);  // Tab leaves the memo rather than typing a tab
  panel.PageControl->addTab(commentary, QStringLiteral("Commentary"));
  panel.PageControl->setCurrentIndex(0);
  // Tab reaches the tab row itself, once; the page control would only hand the focus on.
  panel.PageControl->setFocusPolicy(Qt::NoFocus);
  panel.PageControl->tabBar()->setFocusPolicy(Qt::TabFocus);

  panel.FName = MakeEdit(panel.Pan, "FName", QStringLiteral("File Name"), 0, 153, 353, 21);
  panel.FName->setFont(SansFont(8));
  QFont bold = panel.FName->font();
  bold.setBold(true);
  panel.FName->setFont(bold);
  SetBaseColor(panel.FName, window_colors::Silver);
  SetTextColor(panel.FName, window_colors::Blue);

  // The frame and the two scheme buttons sit on the page control's tab row.
  auto* frame = new QGroupBox(panel.Pan);
  Place(frame, "RadioGroup2", 120, 0, 225, 17);
  panel.Gravoscope = BuildScheme(panel.Pan, "Gravoscope", "Gravoscope", 120, 121);
  panel.Taoscope = BuildScheme(panel.Pan, "Taoscope", "Taoscope", 240, 105);
  auto* scheme = new QButtonGroup(panel.Pan);
  scheme->addButton(panel.Gravoscope);
  scheme->addButton(panel.Taoscope);
  panel.Gravoscope->setChecked(true);
  return panel;
}
