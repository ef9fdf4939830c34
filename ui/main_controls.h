#pragma once
// The controls of the main window, at their design places. The builders only lay the
// controls out with their captions, colours and defaults; the window connects them.

#include <QColor>
#include <array>

#include "view/design_size.h"

class LampShape;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace window_colors {
inline const QColor Lime{0, 255, 0};
inline const QColor Green{0, 128, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Maroon{128, 0, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Blue{0, 0, 255};
inline const QColor Navy{0, 0, 128};
inline const QColor Silver{192, 192, 192};
}  // namespace window_colors

inline constexpr int PanHeight = 182;   // the bottom panel, over the whole width
inline constexpr int Panel1Left = 362;  // the control panel's left edge in Pan; it never moves

// The bottom panel Pan: the page control with the listing and the commentary, the scene
// name and the scheme buttons.
struct BottomPanel {
  QWidget* Pan = nullptr;
  QTabWidget* PageControl = nullptr;
  QTableView* DaonsTable = nullptr;
  QRadioButton *Ak = nullptr, *Bk = nullptr, *Ck = nullptr;
  QPlainTextEdit* Comment = nullptr;
  QLineEdit* FName = nullptr;
  QRadioButton *Gravoscope = nullptr, *Taoscope = nullptr;
};

// Panel1: the formula, the time, dt and the parameters, the navigation pad, the run
// control and the track bar.
struct ControlPanel {
  QWidget* Panel1 = nullptr;
  QRadioButton *Exponential = nullptr, *PolyExpon = nullptr, *PolyExpSum = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
  QLabel* LTime = nullptr;
  QLineEdit* EditDT = nullptr;
  QCheckBox* Cool = nullptr;
  QToolButton* Null00 = nullptr;
  // EditA1, EditB1, EditC1, EditD1, EditF1, EditA2, EditB2, EditC2, EditD2, EditF2
  std::array<QLineEdit*, 10> Parameters{};
  QToolButton *DaoBack = nullptr, *DaoTeta = nullptr, *DaoPsi = nullptr;
  QToolButton *DaoPhi = nullptr, *DaoStop = nullptr, *DaoPhi1 = nullptr;
  QToolButton *DaoForvard = nullptr, *DaoTeta1 = nullptr, *DaoPsi1 = nullptr;
  LampShape *ShapeLime = nullptr, *ShapeRed = nullptr;
  QCheckBox* ShowList = nullptr;
  QSlider* TrackBar = nullptr;
  QPushButton* Go = nullptr;
};

BottomPanel BuildBottomPanel(QWidget* client);
// Builds Panel1 inside pan.
ControlPanel BuildControlPanel(QWidget* pan);
// The check box on the scene area's top-left corner.
QCheckBox* BuildBlockade(QWidget* sceneArea);
