// Run archives in the window: File > Open takes one and shows it in the history window at
// its last pass, browsing reaches its passes, Go goes on from its last pass with the
// settings it ran with, and "Save run…" keeps the whole history, every pass of it the very
// state of one uninterrupted run.

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/time_step.h"
#include "model/scene_file.h"
#include "run_archive/archive_writer.h"
#include "run_archive/run_archive.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"
#include "ui/history_window.h"

namespace {

constexpr long double LaterDt = 0.0007L;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stored scene as a run loads it, then every pass of an uninterrupted run with PE and
// dt changed before pass 31: element k is the state after k passes.
std::vector<PassState> UninterruptedRun(const Scene& stored, int passes) {
  auto scene = std::make_unique<Scene>(stored);
  for (int k = 1; k <= Scene::TaonCount; ++k) AlignCopies(*scene, *scene, k);
  scene->StepNumber = 0;
  EngineSettings settings;
  settings.Formula = Formula::PE;
  std::vector<PassState> states{TakePassState(*scene, *scene)};
  for (int pass = 1; pass <= passes; ++pass) {
    if (pass == 31) scene->dt = LaterDt;
    StepScene(*scene, *scene, settings);
    ++scene->StepNumber;
    states.push_back(TakePassState(*scene, *scene));
  }
  return states;
}

// The first 60 passes of that run, written by kes2's writer into path.
void WriteArchive(const Scene& stored, const std::string& path) {
  auto scene = std::make_unique<Scene>(stored);
  for (int k = 1; k <= Scene::TaonCount; ++k) AlignCopies(*scene, *scene, k);
  scene->StepNumber = 0;
  EngineSettings settings;
  settings.Formula = Formula::PE;
  ArchiveWriter writer(path, *scene, settings, ArchiveSpacing{25, 0, 0});
  for (int pass = 1; pass <= 60; ++pass) {
    if (pass == 31) scene->dt = LaterDt;
    writer.BeforePass(*scene, settings);
    StepScene(*scene, *scene, settings);
    ++scene->StepNumber;
    writer.AfterPass(*scene, *scene);
  }
  writer.Close(*scene, *scene);
}

HistoryWindow* ShownHistory(WindowFixture& f) {
  auto* history = f.window->findChild<HistoryWindow*>(QStringLiteral("HistoryWindow"));
  return history && history->isVisible() ? history : nullptr;
}

QSlider* Slider(HistoryWindow* history) {
  return history->findChild<QSlider*>(QStringLiteral("HistorySlider"));
}

}  // namespace

class WindowArchiveTest : public QObject {
  Q_OBJECT

 private slots:
  void anOpenedArchiveGoesOnAndIsSavedAsOneUninterruptedRun() {
    WindowFixture f;
    const Scene stored = RandomScene(23, 10);
    f.StartWithScene(stored, "start.kes2");
    const std::string sceneFile = f.File("start.kes2"), archive = f.File("run.kesrun");
    const std::string sceneBytes = Bytes(sceneFile);
    WriteArchive(stored, archive);
    const std::string archiveBytes = Bytes(archive);
    const std::vector<PassState> run = UninterruptedRun(stored, 90);

    f.dialogs.openAnswers = {QString::fromStdString(archive)};
    f.Trigger("Open1");
    QVERIFY(f.dialogs.errors.isEmpty());
    HistoryWindow* history = ShownHistory(f);
    QVERIFY(history);
    QCOMPARE(Slider(history)->maximum(), 60);
    QCOMPARE(Slider(history)->value(), 60);
    QVERIFY(SceneHoldsState(f.scene, f.scene, run[60]));
    QCOMPARE(f.scene.dt, LaterDt);
    QVERIFY(f.Find<QRadioButton>("PolyExpon")->isChecked());
    QVERIFY(f.scene.CurrentFileName.empty());  // Save asks: the archive is no scene file

    // Browsing reaches its passes, before and after the change of dt.
    for (const int pass : {17, 45, 30, 31}) {
      Slider(history)->setValue(pass);
      QVERIFY2(SceneHoldsState(f.scene, f.scene, run[pass]), qPrintable(QString::number(pass)));
    }

    // Go goes on from the last pass with the settings it ran with.
    f.RunUntil(90);
    QVERIFY(SceneHoldsState(f.scene, f.scene, run[90]));
    QCOMPARE(f.window->History().Last(), 90);

    f.Trigger("History1");
    history = ShownHistory(f);
    QVERIFY(history);
    Slider(history)->setValue(12);  // a pass looked at is saved with all the others
    f.dialogs.saveAnswers = {QString::fromStdString(f.File("saved.kesrun"))};
    history->findChild<QPushButton*>(QStringLiteral("SaveRun"))->click();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.runSaveAsked, 1);
    RunArchive saved = RunArchive::Open(f.File("saved.kesrun"));
    QVERIFY(saved.Closed());
    QCOMPARE(saved.Last(), 90);
    auto scene = std::make_unique<Scene>();
    for (std::int64_t pass = 0; pass <= 90; ++pass) {
      saved.PutAt(pass, *scene);
      QVERIFY2(SceneHoldsState(*scene, *scene, run[std::size_t(pass)]),
               qPrintable(QStringLiteral("pass %1").arg(pass)));
      QCOMPARE(scene->dt, pass <= 30 ? stored.dt : LaterDt);
    }
    QCOMPARE(saved.Changes().size(), std::size_t{2});
    // Neither the archive opened nor the scene's file was written.
    QVERIFY(Bytes(archive) == archiveBytes);
    QVERIFY(Bytes(sceneFile) == sceneBytes);
  }

  void theRunIsNotSavedOverTheScenesOwnFile() {
    WindowFixture f;
    f.StartWithScene(RandomScene(2, 5), "own.kes2");
    const std::string sceneBytes = Bytes(f.File("own.kes2"));
    f.RunUntil(5);
    f.Trigger("History1");
    HistoryWindow* history = ShownHistory(f);
    QVERIFY(history);
    f.dialogs.saveAnswers = {QString::fromStdString(f.File("own.kes2"))};
    history->findChild<QPushButton*>(QStringLiteral("SaveRun"))->click();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains(QStringLiteral("not saved over the scene's own file")));
    QVERIFY(Bytes(f.File("own.kes2")) == sceneBytes);
  }
};

QTEST_MAIN(WindowArchiveTest)
#include "window_archive_test.moc"
