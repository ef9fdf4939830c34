// The run behind Go, without a window: a Stop ends the run after the pass in progress, a
// Stop and a Go within one pass keep the run going, the count goes on from the scene's
// step number, a fault ends the run after its last complete pass, and a modal dialog
// holds the run.

#include "ui/run_controller.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>

#include "engine/fp_fault.h"
#include "tests/support/scene_builders.h"

namespace {

// A controller over a scene of two taons, with hooks that count what it does.
struct Harness {
  Scene scene = TwoTaonScene();
  int settingsRead = 0, passes = 0, frames = 0, ends = 0;
  std::optional<std::string> failure;
  std::function<void()> onPass;
  RunController run{scene, Hooks(), nullptr};

  RunHooks Hooks() {
    RunHooks hooks;
    hooks.SettingsForPass = [this] {
      ++settingsRead;
      return EngineSettings{};
    };
    hooks.PassDone = [this] {
      ++passes;
      if (onPass) onPass();
    };
    hooks.ShowFrame = [this] { ++frames; };
    hooks.Ended = [this] { ++ends; };
    hooks.Failed = [this](const std::exception& error) { failure = error.what(); };
    return hooks;
  }

  void StopInPass(int pass) {
    onPass = [this, pass] {
      if (passes == pass) run.Stop();
    };
  }

  bool WaitForEnd() {
    (void)QTest::qWaitFor([this] { return ends > 0; }, 10000);
    return ends == 1 && !run.Running();
  }
};

}  // namespace

class RunControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void stopEndsTheRunAfterThePassInProgress() {
    Harness h;
    h.scene.StepNumber = 5;
    h.StopInPass(3);
    h.run.Go(nullptr);
    QVERIFY(h.run.Running());
    QCOMPARE(h.passes, 0);  // Go returns at once; the passes run from the event loop
    QVERIFY(h.WaitForEnd());
    QCOMPARE(h.passes, 3);
    QCOMPARE(h.settingsRead, 3);
    QCOMPARE(h.scene.StepNumber, 8);
    QVERIFY(h.frames >= 1);  // the last pass is put on screen as the run ends
    QVERIFY(!h.failure);
  }

  // A Stop pressed between two batches of passes ends the run at once.
  void stopBetweenPassesEndsAtOnce() {
    Harness h;
    h.run.Go(nullptr);
    QVERIFY(QTest::qWaitFor([&h] { return h.passes >= 2; }));
    h.run.Stop();
    QCOMPARE(h.ends, 1);
    const int passes = h.passes;
    QTest::qWait(50);
    QCOMPARE(h.passes, passes);
    QCOMPARE(h.scene.StepNumber, passes);
  }

  // Stop and Go handled within one pass: one run, which goes on; no run starts in another.
  void stopAndGoWithinOnePassKeepTheRunGoing() {
    Harness h;
    h.onPass = [&h] {
      if (h.passes == 2) {
        h.run.Stop();
        h.run.Go(nullptr);
      }
      if (h.passes == 4) h.run.Stop();
    };
    h.run.Go(nullptr);
    QVERIFY(h.WaitForEnd());
    QCOMPARE(h.passes, 4);
    QCOMPARE(h.scene.StepNumber, 4);
  }

  // The count is the scene's: a step number set back during a run (Open, New) counts on
  // from there.
  void theCountGoesOnFromTheScenesStepNumber() {
    Harness h;
    h.onPass = [&h] {
      if (h.passes == 2) h.scene.StepNumber = 0;
      if (h.passes == 5) h.run.Stop();
    };
    h.run.Go(nullptr);
    QVERIFY(h.WaitForEnd());
    QCOMPARE(h.scene.StepNumber, 3);
  }

  // Pass 3 divides by zero: the run ends, its error is handed on after the end, and the
  // step number counts the two complete passes. The next Go runs again.
  void aFaultEndsTheRunAfterItsLastCompletePass() {
    Harness h;
    h.onPass = [&h] {
      if (h.passes == 2) h.scene.B1 = 0;
    };
    h.run.Go(nullptr);
    QVERIFY(h.WaitForEnd());
    QCOMPARE(h.scene.StepNumber, 2);
    QVERIFY(h.failure.has_value());
    QCOMPARE(QString::fromStdString(*h.failure), QStringLiteral("Floating point division by zero"));

    h.scene.B1 = 1;
    h.failure.reset();
    h.ends = 0;
    h.passes = 0;
    h.StopInPass(1);
    h.run.Go(nullptr);
    QVERIFY(h.WaitForEnd());
    QCOMPARE(h.scene.StepNumber, 3);
    QVERIFY(!h.failure);
  }

  // A modal dialog (a file dialog, a question) holds the run until it closes; so does one
  // opened from inside a pass.
  void aModalDialogHoldsTheRun() {
    Harness h;
    int passesWhileShown = -1;
    auto showDialog = [&h, &passesWhileShown] {
      QDialog dialog;
      const int before = h.passes;
      QTimer::singleShot(100, &dialog, [&] {
        passesWhileShown = h.passes - before;
        dialog.accept();
      });
      dialog.exec();
    };
    h.run.Go(nullptr);
    showDialog();
    QCOMPARE(passesWhileShown, 0);

    passesWhileShown = -1;
    h.onPass = [&] {
      if (h.passes == 3) showDialog();
      if (h.passes == 5) h.run.Stop();
    };
    QVERIFY(h.WaitForEnd());
    QCOMPARE(passesWhileShown, 0);
    QCOMPARE(h.passes, 5);
  }
};

QTEST_MAIN(RunControllerTest)
#include "run_controller_test.moc"
