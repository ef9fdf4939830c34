#pragma once
// The scene's history in the window: recorded pass by pass while a run goes on, browsed
// and gone back in through the window "History". A pass only looked at is never the
// scene's own: the commands that read or write the scene come back to it first.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/engine_settings.h"
#include "history/scene_history.h"
#include "model/scene.h"

class HistoryWindow;
class RunArchive;
class QWidget;

// What the history needs of the main window.
struct HistoryHooks {
  std::function<bool()> Running;                           // a run goes on
  std::function<EngineSettings()> ReadSettings;            // the law's controls as they are
  std::function<void(const EngineSettings&)> PutSettings;  // the controls show these
  std::function<void()> ShowParameters;                    // the fields show the scene's values
  std::function<void()> ShowScene;  // the step number, the view and the listing
  // "Save run…": the history into a run archive of the user's choosing.
  std::function<void()> SaveRun;
  // Runs a handler of the history window; an error ends it and is shown.
  std::function<void(const std::function<void()>&)> Handle;
};

class HistoryController {
 public:
  // The history window, made when first asked for, is a tool window of parent.
  HistoryController(Scene& scene, HistoryHooks hooks, QWidget* parent);

  SceneHistory& History() { return history_; }
  // A scene opened, loaded or made: its history starts with it as pass 0.
  void Start();
  // A run archive opened: its passes become the history, the scene at its last pass, which
  // the history window shows.
  void TakeOn(RunArchive& archive);
  // The settings of the next pass, told to the history with the scene it starts from.
  EngineSettings RecordSettingsForPass();
  void AfterPass();
  // View > History (F9).
  void ShowWindow();
  // A command that reads or writes the scene acts on the scene's own pass.
  void TakeOwnPass();
  // What the history window shows goes back to the scene before a run takes it on.
  void CloseForRun();
  void RefreshAfterRun();

 private:
  bool Browsable() const;
  void ShowPosition(std::int64_t position);
  void GoBack(std::int64_t position);
  void Leave();
  void RefreshIfShown();

  Scene& scene_;
  HistoryHooks hooks_;
  QWidget* parent_;
  SceneHistory history_;
  HistoryWindow* window_ = nullptr;
  std::optional<PassState> browsedFrom_;  // the scene before the window showed another pass
};
