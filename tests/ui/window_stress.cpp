// The stress driver: picks actions, follows runs pass by pass, restarts a closed window.

#include "tests/ui/window_stress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "model/atomic_file_write.h"
#include "model/commentary_file.h"
#include "model/scene_file.h"

namespace {

constexpr std::size_t RecentActions = 25;
constexpr std::int64_t HangSeconds = 120;

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WindowStress::WindowStress(std::uint64_t seed, int actions)
    : rng_(seed), target_(actions), seed_(seed) {
  // Relative names (the spiral's "ThetraSpiral", the square's caption) land in the pool.
  if (::chdir(pool_.Path().c_str()) != 0) qFatal("cannot enter %s", pool_.Path().c_str());
  Scene scene = TwoTaonScene();
  WriteSceneFile(scene, scene, Pool("good1.kes2"));
  WriteCommentaryFile(Pool("good1..txt"), {"two taons", "at rest"});
  scene = RandomScene(seed, 12);
  WriteSceneFile(scene, scene, Pool("good2.kes2"));
  WriteCommentaryFile(Pool("good2..txt"), {"Caf\xE9 \xE0 Z\xFCrich"});  // Windows-1252
  scene = RandomScene(seed + 1, 60, /*spread=*/true);
  WriteSceneFile(scene, scene, Pool("good 3 \xC3\xBC.kes2"));
  WriteBytes(Pool("good 3 \xC3\xBC..txt"), "\xEF\xBB\xBF\xD0\xBD\xD0\xBE\xD1\x87\xD1\x8C\n");
  WriteBytes(Pool("short.kes2"), std::string(1000, '\x01'));
  WriteBytes(Pool("empty.kes2"), "");
  std::string garbage;
  for (std::size_t i = 0; i < SceneRecordSize; ++i) garbage += static_cast<char>(rng_.Next());
  WriteBytes(Pool("garbage.kes2"), garbage);
  WriteBytes(Pool("grown.kes2"), ReadBytes(Pool("good1.kes2")) + std::string(20000, '\xFF'));
  std::filesystem::create_directory(Pool("folder.kes2"));
  WriteBytes(Pool("folder.kes2/inside"), "kept");
  ::mkfifo(Pool("fifo.kes2").c_str(), 0644);
  f_.Remember(Pool("good1.kes2"));
  heartbeat_ = NowSeconds();
  watchdog_ = std::thread([this] { Watch(); });
}

WindowStress::~WindowStress() {
  stopWatch_ = true;
  watchdog_.join();
  f_.writeFaults = nullptr;
}

// A hang cannot be reported from the thread that hangs: the watchdog names the seed and
// the action, and ends the process.
void WindowStress::Watch() {
  while (!stopWatch_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (NowSeconds() - heartbeat_ > HangSeconds) {
      std::lock_guard lock(actionMutex_);
      std::fprintf(stderr, "window stress: no answer for %llds in action %d (%s), seed %llu\n",
                   static_cast<long long>(HangSeconds), done_, currentAction_.c_str(),
                   static_cast<unsigned long long>(seed_));
      std::abort();
    }
  }
}

QString WindowStress::Run() {
  StartWindow();
  while (!Finished()) {
    if (windowClosed_) Restart();
    Act();
  }
  // The last action is done: a run still going is stopped.
  if (!windowClosed_ && f_.window->Running()) {
    ClickGo(Find<QPushButton>("Go"));
    if (!f_.WaitForRunEnd()) Fail(QStringLiteral("Stop does not end the run"));
  }
  return failure_;
}

void WindowStress::StartWindow() {
  f_.Start();
  connect(f_.window.get(), &MainWindow::PassShown, this, &WindowStress::OnPass);
  // Every pass is a frame: the window handles its events (the actions) between any two.
  f_.window->SetFrameClock([now = qint64{0}]() mutable { return now += 1'000'000'000; });
  errorsChecked_ = informationsChecked_ = questionsChecked_ = 0;
  f_.dialogs.errors.clear();
  f_.dialogs.informations.clear();
  f_.dialogs.questions.clear();
  nextBehind_.fill(false);
  drawBehind_.fill(false);
  imageSnapshotValid_ = false;
  windowClosed_ = false;
  lastStepNumber_ = f_.scene.StepNumber;
  TakeBeforePass();
  files_ = Fingerprints();
}

// The program ended with its window; it starts again, as a user would start it.
void WindowStress::Restart() {
  if (f_.window->Running()) Fail(QStringLiteral("a run goes on after the close"));
  if (passesAfterClose_ > 0)
    Fail(QStringLiteral("%1 passes after the close").arg(passesAfterClose_));
  if (f_.window->isVisible()) Fail(QStringLiteral("the closed window is still shown"));
  f_.editor.reset();
  f_.window.reset();
  f_.scene = Scene{};
  f_.view = ViewState{};
  ++restarts_;
  Begin(QStringLiteral("start the program again"));
  StartWindow();
  EndAction();
}

void WindowStress::Act() {
  Pick(MainActions());
}

void WindowStress::Pick(const std::vector<Weighted>& table) {
  int total = 0;
  for (const Weighted& w : table) total += w.weight;
  int at = rng_.Below(total);
  for (const Weighted& w : table) {
    if (at < w.weight) {
      Begin(QString::fromLatin1(w.name));
      w.act();
      EndAction();
      return;
    }
    at -= w.weight;
  }
}

void WindowStress::Begin(const QString& action) {
  doing_.push_back(action);
  ++counts_[action];
  if (!windowClosed_ && f_.window->Running())
    ++counts_[action + QStringLiteral(" (while running)")];
  recent_.push_back(QStringLiteral("%1: %2").arg(done_ + 1).arg(action));
  if (recent_.size() > RecentActions) recent_.erase(recent_.begin());
  {
    std::lock_guard lock(actionMutex_);
    currentAction_ = action.toStdString();
  }
  heartbeat_ = NowSeconds();
  // A question asked during the action gets a random answer.
  f_.dialogs.yesNoAnswers = {rng_.Below(2) == 0};
}

void WindowStress::EndAction() {
  ++done_;
  TakeBeforePass();  // the actions of a user come between two passes
  Check();
  doing_.pop_back();
  f_.dialogs.openAnswers.clear();
  f_.dialogs.saveAnswers.clear();
  f_.dialogs.yesNoAnswers.clear();
  f_.dialogs.onChosen = nullptr;
  if (faultArmed_) f_.writeFaults = nullptr;
  faultArmed_ = false;
  changedByTest_.clear();
  heartbeat_ = NowSeconds();
}

// After every pass; the actions come between passes, when the window handles its events.
void WindowStress::OnPass() {
  ++passes_;
  if (windowClosed_) {
    ++passesAfterClose_;
    return;
  }
  AfterPass();
  TakeBeforePass();
}

void WindowStress::TakeBeforePass() {
  if (!beforePass_) beforePass_ = std::make_unique<Scene>();
  *beforePass_ = f_.scene;
}

void WindowStress::Fail(const QString& what) {
  if (!failure_.isEmpty()) return;
  failure_ = QStringLiteral("%1\nseed %2, after action %3; the last actions:\n  %4")
                 .arg(what)
                 .arg(seed_)
                 .arg(done_)
                 .arg(QStringList(recent_.begin(), recent_.end()).join(QStringLiteral("\n  ")));
}
