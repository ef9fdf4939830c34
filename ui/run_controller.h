#pragma once
// The run behind Go: passes of the time step one after another, driven from Qt's own event
// loop. A zero-interval timer runs passes until a frame is due, shows it and returns to
// the loop, which handles what the user does (Stop, the view, the fields, the files)
// between two batches. No event is handled inside a pass and no run starts inside another.

#include <QObject>
#include <exception>
#include <functional>

#include "engine/engine_settings.h"
#include "model/scene.h"
#include "ui/frame_pacer.h"

class QScreen;
class QTimer;

struct RunHooks {
  std::function<EngineSettings()> SettingsForPass;  // read afresh before every pass
  std::function<void()> PassDone;                   // a complete pass, step number counted
  std::function<void()> ShowFrame;  // a frame is due, or the run ends: the last pass on screen
  std::function<void()> Ended;      // the run has ended, by Stop, a fault or an error
  std::function<void(const std::exception&)> Failed;  // what ended it, after Ended
};

class RunController : public QObject {
 public:
  RunController(Scene& scene, RunHooks hooks, QObject* parent);

  bool Running() const { return running_; }
  // Starts a run from the scene as it is; while one goes on (a Stop and a Go within one
  // pass), that run goes on. Frames follow the refresh rate of screen.
  void Go(const QScreen* screen);
  // The run ends after the pass in progress, or at once between two batches.
  void Stop();
  // The clock that paces the frames (the machine's steady clock unless set).
  void SetFrameClock(FrameClock clock) { pacer_ = FramePacer(std::move(clock)); }

 private:
  void RunBatch();
  void RunPass();
  void End();

  Scene& scene_;
  RunHooks hooks_;
  QTimer* timer_ = nullptr;
  FramePacer pacer_;
  bool running_ = false;
  bool inBatch_ = false;
};
