#pragma once
// The window under stress: thousands of user actions in random order, each followed by
// checks that the program is alive, answers, and keeps what it promises.
//
// Actions: every menu command by menu and by shortcut, the pad, drags on the scene area,
// Go and Stop at random moments (also two presses in one batch of events), typing into the fields
// and the commentary, the controls, the taon editor with random work and answers, file dialogs
// answered with good, missing, short, odd and unwritable files (some of which change after the
// dialog), writes made to fail, a start file rewritten behind the window's back, resizing, and
// closing the window (also while it runs), after which a new one starts as the program would.
//
// Checks after every action, and after every pass of a run:
// - a posted call runs (the window answers); a watchdog ends a hang with the seed;
// - every message is one of the program's own;
// - the run control: Stopped agrees with the caption of Go, the lamps, the menu "Show
//   Images" and the zero-velocity button; every pass counts one more step from the scene it
//   found; no pass after a close;
//   the step number falls only through New, Open or a new start;
// - a pass leaves the slots without a taon exactly as they were;
// - Go is enabled exactly in scene mode; both listings have 60 rows;
// - every present taon has next-step and drawing copies equal to its current values,
//   unless an image is shown, an editor "Yes" or a fault left them behind (until a pass,
//   a commit or a load brings them back), and while an image is shown the scene stays;
// - files: no temporary file is left; a file that changed holds the scene, the commentary
//   or the start file's name as they now are; while writes are made to fail, no file
//   changes at all.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/window_fixture.h"

class QAbstractButton;
class QPushButton;

class WindowStress : public QObject {
  Q_OBJECT

 public:
  WindowStress(std::uint64_t seed, int actions);
  ~WindowStress() override;

  // Runs every action; returns the first check that failed, or "" when all held.
  QString Run();

  int ActionsDone() const { return done_; }
  int Passes() const { return passes_; }
  int Restarts() const { return restarts_; }
  int Errors() const { return errorsSeen_; }
  // How often each kind of action was done.
  const std::map<QString, int>& Counts() const { return counts_; }

 private:
  struct Weighted {
    const char* name;
    int weight;
    std::function<void()> act;
  };
  struct Fingerprint {
    std::uint64_t inode = 0, size = 0;
    std::int64_t modified = 0;
    bool operator==(const Fingerprint&) const = default;
  };

  // The driver.
  void Act();
  void OnPass();
  void Pick(const std::vector<Weighted>& table);
  void Begin(const QString& action);
  void EndAction();
  bool Finished() const { return done_ >= target_ || !failure_.isEmpty(); }
  void Fail(const QString& what);
  void StartWindow();
  void Restart();
  void Watch();

  // Main window actions (window_stress_actions.cpp).
  std::vector<Weighted> MainActions();
  void Command(const char* action, const QKeySequence& key);
  void PressGo();
  void PressGoTwice();
  void ClickGo(QPushButton* go);
  void Drag();
  void TypeIntoField();
  void TypeIntoMemo();
  void ToggleControl();
  void CloseWindow();
  void RewriteStartFile();
  void EnsureMainActive();
  void OfferOpenAnswer();
  void OfferSaveAnswer();
  void MaybeChangeAfterDialog();
  void MaybeArmWriteFault();
  QString RandomNumberText();

  // The taon editor (window_stress_editor.cpp).
  void EditorSession();
  std::vector<Weighted> EditorActions();
  void ClickEditorRow();
  void EditorYes();
  bool EditorFinish();

  // Checks (window_stress_checks.cpp).
  void Check();
  void CheckAnswers();
  void CheckMessages();
  void CheckRunControl();
  void CheckCopies();
  void CheckImageKeepsScene();
  void CheckFiles();
  std::map<std::string, Fingerprint> Fingerprints() const;
  bool HoldsCurrentContent(const std::string& path) const;
  void AfterPass();
  void CheckStepNumber();
  void TakeBeforePass();

  template <typename T>
  T* Find(const char* name) {
    return f_.window->findChild<T*>(QString::fromLatin1(name));
  }
  std::string Pool(const std::string& name) const { return pool_.File(name); }

  SplitMix64 rng_;
  int target_;
  TempDir pool_;  // the scene files the dialogs answer with; also the current folder
  WindowFixture f_;

  int done_ = 0;
  int passes_ = 0;
  int restarts_ = 0;
  int errorsSeen_ = 0;
  int newFiles_ = 0;
  QString failure_;
  std::vector<QString> recent_;  // the last actions, for the failure report
  std::map<QString, int> counts_;
  bool windowClosed_ = false;
  int passesAfterClose_ = 0;
  bool faultArmed_ = false;
  std::set<std::string> changedByTest_;  // files the test itself changed in this action
  std::map<std::string, Fingerprint> files_;
  qsizetype errorsChecked_ = 0, informationsChecked_ = 0, questionsChecked_ = 0;
  // Slots whose next-step or drawing copies an editor "Yes" or a fault may have left behind.
  std::array<bool, Scene::TaonCount + 1> nextBehind_{}, drawBehind_{};
  bool imageSnapshotValid_ = false;
  std::unique_ptr<Scene> imageSnapshot_;
  std::unique_ptr<Scene> beforePass_;  // the scene as the next pass finds it
  std::int32_t lastStepNumber_ = 0;
  std::vector<QString> doing_;  // the actions under way, the innermost last

  std::atomic<std::int64_t> heartbeat_{0};
  std::atomic<bool> stopWatch_{false};
  std::mutex actionMutex_;
  std::string currentAction_;
  std::thread watchdog_;
  std::uint64_t seed_;
};
