// The window "History": browsing shows earlier passes in the main window, "Go back here"
// makes one the scene's with the settings of that moment, and the state reached is that of
// an uninterrupted run with the same changes at the same passes.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "engine/time_step.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/scene_compare.h"
#include "tests/ui/window_fixture.h"
#include "ui/history_window.h"

namespace {

void StartWithScene(WindowFixture& f, Scene stored) {
  const std::string file = f.File("history.kes2");
  WriteSceneFile(stored, stored, file);
  f.Remember(file);
  f.Start();
}

// The stored scene as the window loads it, advanced by passes with settings.
void Advance(Scene& scene, const EngineSettings& settings, int passes) {
  for (int n = 0; n < passes; ++n) {
    StepScene(scene, scene, settings);
    ++scene.StepNumber;
  }
}

Scene Loaded(const Scene& stored) {
  Scene scene = stored;
  for (int k = 1; k <= Scene::TaonCount; ++k) AlignCopies(scene, scene, k);
  scene.StepNumber = 0;
  return scene;
}

// View > History by its key, F9, wherever the focus is.
HistoryWindow* OpenHistory(WindowFixture& f) {
  QTest::keyClick(f.Find<QWidget>("DaonsTable"), Qt::Key_F9);
  auto* history = f.window->findChild<HistoryWindow*>(QStringLiteral("HistoryWindow"));
  return history && history->isVisible() ? history : nullptr;
}

QSlider* Slider(HistoryWindow* history) {
  return history->findChild<QSlider*>(QStringLiteral("HistorySlider"));
}

QString PassText(HistoryWindow* history) {
  return history->findChild<QLabel*>(QStringLiteral("PassNumber"))->text();
}

}  // namespace

class WindowHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // dt changes after pass 40, A1 and the formula after pass 70; the run stops at 100.
  void goingBackGivesTheStateOfTheUninterruptedRun() {
    WindowFixture f;
    const Scene stored = RandomScene(19, 12);
    StartWithScene(f, stored);
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 40) f.TypeAndLeave("EditDT", QStringLiteral("0.0005"));
      if (f.scene.StepNumber == 70) {
        f.TypeAndLeave("EditA1", QStringLiteral("1.5"));
        f.Find<QRadioButton>("PolyExpon")->click();
      }
    });
    f.RunUntil(100);
    QCOMPARE(f.scene.StepNumber, 100);
    const long double newDt = f.scene.dt, newA1 = f.scene.A1;

    Scene expected = Loaded(stored);
    EngineSettings settings;
    Advance(expected, settings, 40);
    expected.dt = newDt;
    Advance(expected, settings, 15);  // pass 55, between the two changes
    Scene at100 = expected;
    Advance(at100, settings, 15);
    at100.A1 = newA1;
    EngineSettings pe = settings;
    pe.Formula = Formula::PE;
    Advance(at100, pe, 30);
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, at100)), QString());

    HistoryWindow* history = OpenHistory(f);
    QVERIFY(history);
    QCOMPARE(Slider(history)->maximum(), 100);
    QCOMPARE(Slider(history)->value(), 100);
    Slider(history)->setValue(55);
    QCOMPARE(PassText(history), QStringLiteral("Pass 55"));
    QCOMPARE(f.scene.StepNumber, 55);
    QCOMPARE(f.scene.X[1], expected.X[1]);
    QCOMPARE(f.scene.dt, newDt);  // browsing leaves the settings alone

    history->findChild<QPushButton*>(QStringLiteral("GoBackHere"))->click();
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, expected)), QString());
    QCOMPARE(f.scene.StepNumber, 55);
    QVERIFY(f.Find<QRadioButton>("Exponential")->isChecked());
    QCOMPARE(f.scene.A1, stored.A1);
    QVERIFY(f.Find<QLineEdit>("EditA1")->text() != QStringLiteral("1.5"));

    // The next run goes on from pass 55 and drops what came after it.
    f.RunUntil(65);
    QVERIFY(!history->isVisible());
    Advance(expected, settings, 10);
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, expected)), QString());
    QCOMPARE(f.window->History().Last(), 65);
  }

  void closingTheWindowPutsBackTheSceneItShowedBefore() {
    WindowFixture f;
    Scene stored = RandomScene(4, 9);
    stored.dt = 0.05L;  // marks move by pixels within a few passes
    StartWithScene(f, stored);
    f.RunUntil(30);
    const Scene before = f.scene;
    const QImage picture = f.window->Picture().copy();
    HistoryWindow* history = OpenHistory(f);
    QVERIFY(history);
    history->findChild<QPushButton*>(QStringLiteral("Back1"))->click();
    history->findChild<QPushButton*>(QStringLiteral("Back1"))->click();
    QCOMPARE(f.scene.StepNumber, 28);
    history->findChild<QPushButton*>(QStringLiteral("Back100"))->click();  // stops at the start
    QCOMPARE(Slider(history)->value(), 0);
    QCOMPARE(f.scene.StepNumber, 0);
    QVERIFY(f.window->Picture() != picture);
    history->close();
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, before)), QString());
    QCOMPARE(f.scene.StepNumber, 30);
    QCOMPARE(f.window->Picture(), picture);
  }

  void theWindowIsIgnoredWhileARunGoesOn() {
    WindowFixture f;
    StartWithScene(f, RandomScene(8, 6));
    bool enabledWhileRunning = true;
    HistoryWindow* history = nullptr;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber != 5) return;
      history = OpenHistory(f);
      if (history) enabledWhileRunning = Slider(history)->isEnabled();
      if (history) Slider(history)->setValue(1);
    });
    f.RunUntil(12);
    QVERIFY(history);
    QVERIFY(!enabledWhileRunning);
    QCOMPARE(f.scene.StepNumber, 12);
    QVERIFY(Slider(history)->isEnabled());  // the run ended
    QCOMPARE(Slider(history)->maximum(), 12);

    // Open starts a new history.
    const std::string other = f.File("other.kes2");
    Scene third = RandomScene(9, 3);
    WriteSceneFile(third, third, other);
    f.dialogs.openAnswers.push_back(QString::fromStdString(other));
    f.Trigger("Open1");
    QCOMPARE(f.window->History().Last(), 0);
    QCOMPARE(Slider(history)->maximum(), 0);
  }

  // While the history window shows an earlier pass, every command that reads or writes the
  // scene acts on the scene's own pass (the last one, with the time step changed during the
  // run), and the history window shows that pass again: a file never holds a pass with
  // settings it did not run with, and closing the window changes nothing.
  void commandsActOnTheScenesOwnPassWhileAnotherIsShown_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"Save", "Save As", "0", "New", "Spiral", "Taons"})
      QTest::newRow(command) << QString::fromLatin1(command);
  }

  void commandsActOnTheScenesOwnPassWhileAnotherIsShown() {
    QFETCH(QString, command);
    WindowFixture f;
    StartWithScene(f, RandomScene(7, 5));
    const std::string file = f.File("history.kes2");
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 10) f.TypeAndLeave("EditDT", QStringLiteral("0.002"));
    });
    f.RunUntil(20);
    Scene own = f.scene;
    HistoryWindow* history = OpenHistory(f);
    QVERIFY(history);
    Slider(history)->setValue(0);
    QCOMPARE(f.scene.StepNumber, 0);

    const std::string saved = f.File("saved.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(saved));
    std::string written = file;
    Scene inEditor;
    if (command == "Save") {
      QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    } else if (command == "Save As") {
      f.Trigger("Saveas1");
      written = saved;
    } else if (command == "0") {
      f.Click("Null00");
      written = saved;
      for (int k = 1; k <= Scene::TaonCount; ++k)
        own.Ux[k] = own.Uy[k] = own.Uz[k] = own.Uxn[k] = own.Uyn[k] = own.Uzn[k] = 0;
    } else if (command == "New") {
      f.InEditor([&] { inEditor = f.scene; });
      QCOMPARE(QString::fromStdString(FirstDifference(inEditor, own)), QString());
    } else if (command == "Spiral") {
      f.Trigger("Spiral1");
      QVERIFY(f.scene.ImageMode);
      own.DrawX = f.scene.DrawX;  // the image's points
      own.DrawY = f.scene.DrawY;
      own.DrawZ = f.scene.DrawZ;
      own.ImageMode = true;
    } else {
      f.Trigger("Daons1");  // the stored scene again, at pass 0 of a new history
      QCOMPARE(f.scene.StepNumber, 0);
      QCOMPARE(f.window->History().Last(), 0);
      history->close();
      QCOMPARE(f.scene.StepNumber, 0);
      QVERIFY(f.dialogs.errors.isEmpty());
      return;
    }
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, own)), QString());
    QCOMPARE(f.scene.StepNumber, 20);
    QCOMPARE(Slider(history)->value(), 20);
    QCOMPARE(PassText(history), QStringLiteral("Pass 20"));
    if (command == "Save" || command == "Save As" || command == "0") {
      Scene stored;
      LoadSceneFile(stored, written);
      QCOMPARE(stored.dt, 0.002L);
      QCOMPARE(stored.X[3], own.X[3]);
      QCOMPARE(stored.Ux[3], own.Ux[3]);
    }
    history->close();
    QCOMPARE(QString::fromStdString(FirstDifference(f.scene, own)), QString());
  }

  // Pass 21 divides by zero: the history ends at pass 20, and going back works.
  void aFaultingRunEndsTheHistoryAtItsLastCompletePass() {
    WindowFixture f;
    StartWithScene(f, RandomScene(6, 5));
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 20) f.TypeAndLeave("EditB1", QStringLiteral("0"));
    });
    f.Find<QPushButton>("Go")->click();
    QVERIFY(f.WaitForRunEnd());
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.scene.StepNumber, 20);
    HistoryWindow* history = OpenHistory(f);
    QVERIFY(history);
    QCOMPARE(Slider(history)->maximum(), 20);
    Slider(history)->setValue(20);
    QCOMPARE(PassText(history), QStringLiteral("Pass 20"));
    Slider(history)->setValue(7);
    QCOMPARE(f.scene.StepNumber, 7);
    QCOMPARE(f.dialogs.errors.size(), 1);
  }
};

QTEST_MAIN(WindowHistoryTest)
#include "window_history_test.moc"
