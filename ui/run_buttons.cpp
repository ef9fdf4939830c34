/*
 * RunButtons holds copies of the panel and menu handles and switches the window between its
 * running and idle looks. Both icons are taken once, at construction: Go's own icon and the
 * style's cancel icon for Stop.
 */
#include "ui/run_buttons.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/lamp_shape.h"

namespace {

void SetCaptionColor(QToolButton* button, const QColor& color) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, color);
  button->setPalette(palette);
}

}  // namespace

RunButtons::RunButtons(const ControlPanel& panel, const MainMenu& menu)
    : panel_(panel),
      menu_(menu),
      goIcon_(panel.Go->icon()),
      stopIcon_(panel.Go->style()->standardIcon(QStyle::SP_DialogCancelButton)) {}

void RunButtons::ShowRunning(bool running) {
  panel_.Go->setIcon(running ? stopIcon_ : goIcon_);
  panel_.Go->setText(running ? QStringLiteral("&Stop") : QStringLiteral("&Go"));
  panel_.ShapeRed->SetFill(running ? window_colors::Red : window_colors::Maroon);
  panel_.ShapeLime->SetFill(running ? window_colors::Green : window_colors::Lime);
  // Mode switches wait until the run has stopped; their shortcuts too.
  menu_.Images->setEnabled(!running);
  menu_.Daons1->setEnabled(!running);
  menu_.Spiral1->setEnabled(!running);
  panel_.Null00->setEnabled(!running);
  // Only the running look resets "0" to its plain caption. A stop leaves the text as it is, so a
  // "Yes Null" shown before a run is replaced only when the next run starts.
  if (running) {
    panel_.Null00->setText(QStringLiteral("0"));
    SetCaptionColor(panel_.Null00, window_colors::Maroon);
  }
}

void RunButtons::Enable(bool enabled, bool running) {
  panel_.Go->setEnabled(enabled);
  // During a run "0" stays disabled even when the scene enables Go, as the running look has it.
  panel_.Null00->setEnabled(enabled && !running);
}

void RunButtons::ShowVelocitiesZeroed() {
  panel_.Null00->setText(QStringLiteral("Yes Null"));
  SetCaptionColor(panel_.Null00, window_colors::Maroon);
}
