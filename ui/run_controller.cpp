#include "ui/run_controller.h"

#include <QApplication>
#include <QTimer>
#include <cstdint>

#include "engine/time_step.h"

namespace {

// ms between looks while a modal dialog holds the run, instead of spinning.
constexpr int HeldInterval = 20;

}  // namespace

RunController::RunController(Scene& scene, RunHooks hooks, QObject* parent)
    : QObject(parent), scene_(scene), hooks_(std::move(hooks)), timer_(new QTimer(this)) {
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, &RunController::RunBatch);
}

void RunController::Go(const QScreen* screen) {
  if (running_ || inBatch_) {
    running_ = true;
    return;
  }
  running_ = true;
  pacer_.Start(screen);
  timer_->start(0);
}

void RunController::Stop() {
  if (!running_) return;
  running_ = false;
  if (!inBatch_) End();
}

// A modal dialog (a file dialog, the editor, a question) holds the run until it closes,
// as it holds the window; so does a handler that runs one from inside a pass.
void RunController::RunBatch() {
  if (inBatch_ || !running_) return;
  if (QApplication::activeModalWidget() != nullptr) {
    timer_->setInterval(HeldInterval);
    return;
  }
  timer_->setInterval(0);
  inBatch_ = true;
  try {
    do {
      RunPass();
    } while (running_ && !pacer_.FrameDue());
  } catch (const std::exception& error) {
    inBatch_ = false;
    running_ = false;
    End();
    hooks_.Failed(error);
    return;
  }
  inBatch_ = false;
  if (running_)
    hooks_.ShowFrame();
  else
    End();
}

// A floating-point fault leaves the pass before its step is counted: the step number
// keeps the count of the last complete pass.
void RunController::RunPass() {
  StepScene(scene_, scene_, hooks_.SettingsForPass());
  // A count beyond the 32-bit range wraps instead of being undefined.
  scene_.StepNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(scene_.StepNumber) + 1u);
  hooks_.PassDone();
}

void RunController::End() {
  timer_->stop();
  hooks_.ShowFrame();
  hooks_.Ended();
}
