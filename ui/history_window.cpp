/*
 * Drives the history slider: moving it asks the hooks to show that position, the step buttons move
 * it by clamped amounts, and Go back here hands the shown position to the hooks. Refresh sets the
 * slider's range and value from the history with its signals blocked, so filling it never shows a
 * pass. The controls are enabled only when the history has started and the hooks allow browsing.
 * Hiding the window calls Leave, so the scene returns to its own pass whenever the window goes
 * away.
 */
#include "ui/history_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "history/scene_history.h"

namespace {

constexpr int LongStep = 100;
constexpr int WindowWidth = 420;

int SliderPosition(std::int64_t position) {
  // Slider values are int, so positions past the int range sit at its top: 3000000000 becomes
  // 2147483647.
  return static_cast<int>(std::min<std::int64_t>(position, std::numeric_limits<int>::max()));
}

}  // namespace

HistoryWindow::HistoryWindow(SceneHistory& history, HistoryWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool), history_(history), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("History"));
  resize(WindowWidth, sizeHint().height());

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("HistorySlider"));
  slider_->setPageStep(LongStep);
  passNumber_ = new QLabel(this);
  passNumber_->setObjectName(QStringLiteral("PassNumber"));
  passNumber_->setAlignment(Qt::AlignCenter);

  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, int> steps[] = {
      {"Back100", -LongStep}, {"Back1", -1}, {"Forward1", 1}, {"Forward100", LongStep}};
  for (const auto& [name, passes] : steps) {
    auto* button = new QPushButton(QString::asprintf("%+d", passes), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRepeat(true);
    // passes is captured through an init-capture because a structured binding cannot be captured
    // directly before C++20.
    connect(button, &QPushButton::clicked, this, [this, passes = passes] { Step(passes); });
    buttons->addWidget(button);
    steps_ << button;
  }
  buttons->addStretch();
  goBack_ = new QPushButton(QStringLiteral("Go back here"), this);
  goBack_->setObjectName(QStringLiteral("GoBackHere"));
  buttons->addWidget(goBack_);
  saveRun_ = new QPushButton(QStringLiteral("Save run…"), this);
  saveRun_->setObjectName(QStringLiteral("SaveRun"));
  buttons->addWidget(saveRun_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(slider_);
  layout->addWidget(passNumber_);
  layout->addLayout(buttons);

  connect(slider_, &QSlider::valueChanged, this, &HistoryWindow::SliderMoved);
  connect(goBack_, &QPushButton::clicked, this, &HistoryWindow::GoBackHere);
  connect(saveRun_, &QPushButton::clicked, this, [this] {
    // Browsable is checked again here, since the button's enabled state changes only when Refresh
    // runs.
    if (hooks_.Browsable()) hooks_.SaveRun();
  });
}

void HistoryWindow::Refresh() {
  const bool browsable = history_.Started() && hooks_.Browsable();
  {
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, SliderPosition(history_.Last()));
    slider_->setValue(SliderPosition(history_.Current()));
  }
  for (QWidget* control : std::initializer_list<QWidget*>{slider_, goBack_, saveRun_})
    control->setEnabled(browsable);
  for (QPushButton* button : steps_) button->setEnabled(browsable);
  ShowPassNumber();
}

std::int64_t HistoryWindow::Shown() const {
  return slider_->value();
}

void HistoryWindow::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

void HistoryWindow::hideEvent(QHideEvent* event) {
  hooks_.Leave();
  QWidget::hideEvent(event);
}

void HistoryWindow::SliderMoved(int position) {
  if (!hooks_.Browsable()) return;
  hooks_.Show(position);
  ShowPassNumber();
}

void HistoryWindow::Step(int passes) {
  // A step past either end stops there: from 40 on a 0..250 slider, Back100 lands on 0.
  // valueChanged then shows the pass through SliderMoved; when the slider is already at 0, no
  // signal fires and nothing is shown again.
  slider_->setValue(std::clamp(slider_->value() + passes, slider_->minimum(), slider_->maximum()));
}

void HistoryWindow::GoBackHere() {
  if (!hooks_.Browsable()) return;
  hooks_.GoBack(Shown());
  ShowPassNumber();
}

// The step number of the position; the position itself where the history was not started.
void HistoryWindow::ShowPassNumber() {
  if (!history_.Started() || !hooks_.Browsable()) {
    passNumber_->setText(QStringLiteral("Pass %1").arg(Shown()));
    return;
  }
  passNumber_->setText(QStringLiteral("Pass %1").arg(history_.At(Shown()).state.StepNumber));
}
