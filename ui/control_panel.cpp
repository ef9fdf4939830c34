// Panel1: formula, time, dt, parameters, navigation pad, run control, track bar.

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "ui/control_helpers.h"
#include "ui/fitting_caption_button.h"
#include "ui/lamp_shape.h"
#include "ui/main_controls.h"
#include "ui/number_field.h"
#include "ui/parameter_fields.h"
#include "ui/window_fonts.h"

namespace {

// Pixel size of the pad's arrow glyphs.
constexpr int PadGlyphPixels = 19;
constexpr int PadSideGlyphPixels = 16;  // DaoPhi and DaoPhi1

void BuildFormula(QWidget* panel, ControlPanel& controls) {
  auto* frame = new QGroupBox(QStringLiteral("Formula"), panel);
  Place(frame, "RadioGroup1", 0, 0, 113, 73);
  // The formula buttons form a column at x = 64 inside the frame, 16 px apart: y = 16, 32, 48.
  auto radio = [frame](const char* name, const char* caption, int y) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), frame);
    Place(button, name, 64, y, 41, 17);
    return button;
  };
  controls.Exponential = radio("Exponential", "E", 16);
  controls.PolyExpon = radio("PolyExpon", "PE", 32);
  controls.PolyExpSum = radio("PolyExpSum", "PES", 48);
  SetTextColor(controls.PolyExpSum, window_colors::Blue);
  // The group is a child of the frame, so the frame owns it. Only one formula can be checked, and
  // Exponential is the one at start.
  auto* formula = new QButtonGroup(frame);
  for (QRadioButton* b : {controls.Exponential, controls.PolyExpon, controls.PolyExpSum})
    formula->addButton(b);
  controls.Exponential->setChecked(true);

  // The term check boxes form the left column at x = 8, level with the three formula buttons.
  auto term = [frame](const char* name, const char* caption, int y, int height) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
    Place(box, name, 8, y, 49, height);
    SetTextColor(box, window_colors::Blue);
    return box;
  };
  controls.CheckBox1 = term("CheckBox1", "(1+6)'", 16, 17);
  controls.CheckBox2 = term("CheckBox2", "(2)'", 33, 16);
  controls.CheckBox3 = term("CheckBox3", "(3-:-5)'", 48, 17);
}

void BuildTimeAndStep(QWidget* panel, ControlPanel& controls) {
  QLabel* time = MakeLabel(panel, "Label1", QStringLiteral("Time:"), 0, 72, 40, 16);
  time->setFont(SansPixelFont(13, true));
  SetTextColor(time, window_colors::Navy);
  // The step number grows to the right as a self-sizing label would.
  controls.LTime = MakeLabel(panel, "LTime", QStringLiteral("0"), 40, 72, 80, 16);
  controls.LTime->setFont(SansPixelFont(13, true));
  MakeLabel(panel, "DtLabel", QStringLiteral("dt="), 0, 92, 15, 13);
  controls.EditDT = MakeNumberField(panel, "EditDT", QStringLiteral("0"), 16, 88, 49, 21);

  controls.Cool = new QCheckBox(QStringLiteral("Cool"), panel);
  Place(controls.Cool, "Cool", 64, 88, 49, 17);
  // The style sheet paints the box black with white text, whatever the palette says.
  controls.Cool->setStyleSheet(QStringLiteral("QCheckBox { background: black; color: white; }"));

  controls.Null00 = new FittingCaptionButton(panel);
  Place(controls.Null00, "Null00", 96, 104, 17, 23);
  controls.Null00->setText(QStringLiteral("0"));
  controls.Null00->setFont(ArialPixelFont(16, true));
  controls.Null00->setToolTip(QStringLiteral("Make null of velocity"));
  // Tab reaches it; a click leaves the focus where it was, as on the pad.
  controls.Null00->setFocusPolicy(Qt::TabFocus);
  controls.Null00->setAutoRaise(false);
}

void BuildParameters(QWidget* panel, ControlPanel& controls) {
  // Label width and height are set after the aggregate initialisation and override what it gave.
  ParameterGrid grid{{120, 176}, {136, 192}, 8, 0, 33, 21};
  grid.labelWidth = 16;
  grid.labelHeight = 13;
  controls.Parameters = BuildParameterFields(panel, grid);
}

QToolButton* PadButton(QWidget* panel, const char* name, char16_t glyph, int x, int y, int width,
                       int glyphPixels) {
  auto* button = new QToolButton(panel);
  Place(button, name, x, y, width, 22);
  // A glyph of 0 leaves the button without text; only DaoStop is built that way.
  if (glyph != 0) button->setText(QString(QChar(glyph)));
  button->setFont(SansPixelFont(glyphPixels, false));
  // Tab reaches it; a click leaves the focus where it was, so that turning the view does not
  // count as leaving a field.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// The arrows of the pad, in the shape and direction of its original symbol glyphs.
void BuildPad(QWidget* panel, ControlPanel& c) {
  // The pad is a 3x3 grid 24 px apart: columns at x = 44 and 68, rows at y = 107, 131 and 155.
  // DaoBack and DaoForvard are 37 wide from x = 4, and DaoPhi is 23 wide from x = 20, so all three
  // end at x = 41 or 43 next to the middle column.
  c.DaoBack = PadButton(panel, "DaoBack", u'\u2B08', 4, 107, 37, PadGlyphPixels);     // heavy NE
  c.DaoTeta = PadButton(panel, "DaoTeta", u'\u21E7', 44, 107, 23, PadGlyphPixels);    // white up
  c.DaoPsi = PadButton(panel, "DaoPsi", u'\u2B00', 68, 107, 23, PadGlyphPixels);      // white NE
  c.DaoPhi = PadButton(panel, "DaoPhi", u'\u21E6', 20, 131, 23, PadSideGlyphPixels);  // white left
  c.DaoStop = PadButton(panel, "DaoStop", 0, 44, 131, 23, PadGlyphPixels);
  c.DaoPhi1 = PadButton(panel, "DaoPhi1", u'\u21E8', 68, 131, 23, PadSideGlyphPixels);   // right
  c.DaoForvard = PadButton(panel, "DaoForvard", u'\u2B0B', 4, 155, 37, PadGlyphPixels);  // heavy SW
  c.DaoTeta1 = PadButton(panel, "DaoTeta1", u'\u21E9', 44, 155, 23, PadGlyphPixels);  // white down
  c.DaoPsi1 = PadButton(panel, "DaoPsi1", u'\u2B03', 68, 155, 23, PadGlyphPixels);    // white SW
}

void BuildRunControl(QWidget* panel, ControlPanel& c) {
  // Two lamps side by side, lime and maroon, 24 px apart.
  c.ShapeLime = new LampShape(window_colors::Lime, panel);
  Place(c.ShapeLime, "ShapeLime", 94, 129, 19, 21);
  c.ShapeRed = new LampShape(window_colors::Maroon, panel);
  Place(c.ShapeRed, "ShapeRed", 118, 129, 19, 21);

  c.ShowList = new QCheckBox(QStringLiteral("Show Listing"), panel);
  Place(c.ShowList, "ShowList", 144, 120, 81, 17);
  c.ShowList->setChecked(true);

  c.TrackBar = new QSlider(Qt::Horizontal, panel);
  Place(c.TrackBar, "TrackBar", 152, 144, 73, 33);
  // The range is 0..10 and starts in the middle at 5. A page step of 1 makes PageUp, PageDown and
  // a click on the groove move one tick, like an arrow key. Each tick is drawn.
  c.TrackBar->setRange(0, 10);
  c.TrackBar->setValue(5);
  c.TrackBar->setPageStep(1);
  c.TrackBar->setTickPosition(QSlider::TicksBelow);
  c.TrackBar->setTickInterval(1);
  c.TrackBar->setToolTip(QStringLiteral("Amplitude"));

  c.Go = new QPushButton(QStringLiteral("&Go"), panel);
  Place(c.Go, "Go", 91, 152, 54, 25);
  c.Go->setIcon(panel->style()->standardIcon(QStyle::SP_DialogOkButton));
  // Go starts disabled.
  c.Go->setEnabled(false);
}

}  // namespace

ControlPanel BuildControlPanel(QWidget* pan) {
  ControlPanel controls;
  controls.Panel1 = new QWidget(pan);
  // A panel 231 by 180 at Panel1Left in the bottom panel. All the controls below are its children.
  Place(controls.Panel1, "Panel1", Panel1Left, 1, 231, 180);
  // Qt's default Tab order follows the order in which the widgets are created. These calls
  // therefore make Tab go through the formula, time and dt, parameters, pad, then run control.
  BuildFormula(controls.Panel1, controls);
  BuildTimeAndStep(controls.Panel1, controls);
  BuildParameters(controls.Panel1, controls);
  BuildPad(controls.Panel1, controls);
  BuildRunControl(controls.Panel1, controls);
  return controls;
}

QCheckBox* BuildBlockade(QWidget* sceneArea) {
  auto* box =
      new QCheckBox(QStringLiteral("* Blockade  X, Y, Z in positions - 1 -:- 4 *"), sceneArea);
  Place(box, "Blockade", 0, 0, 217, 17);
  // With its background filled, the check box covers whatever lies behind it in the scene area, so
  // its text stays readable.
  box->setAutoFillBackground(true);
  return box;
}
