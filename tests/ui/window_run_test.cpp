// Go and Stop, the lamps, what a run shows and when, a fault ending a run, the
// null-velocity button, and closing the window during a run.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "model/number_text.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"
#include "ui/lamp_shape.h"
#include "ui/scene_view.h"

namespace {

const QColor Red(255, 0, 0), Green(0, 128, 0), Maroon(128, 0, 0), Lime(0, 255, 0);

// A window showing a scene of two taons moving towards each other.
void StartWithScene(WindowFixture& f, Scene stored) {
  const std::string file = f.File("run.kes2");
  WriteSceneFile(stored, stored, file);
  f.Remember(file);
  f.Start();
}

bool IsCaptionInk(const QColor& c) {
  return c.red() > c.green() + 40 && c.red() > c.blue() + 40;  // dark red; the bevel is grey
}

// Where the caption lies in a picture of a button, and how many lines of text it has.
struct CaptionInk {
  QRect area;
  int lines = 0;
};

CaptionInk FindCaption(const QImage& picture) {
  CaptionInk ink;
  bool inLine = false;
  for (int y = 0; y < picture.height(); ++y) {
    bool rowInked = false;
    for (int x = 0; x < picture.width(); ++x) {
      if (!IsCaptionInk(picture.pixelColor(x, y))) continue;
      ink.area |= QRect(x, y, 1, 1);
      rowInked = true;
    }
    if (rowInked && !inLine) ++ink.lines;
    inLine = rowInked;
  }
  return ink;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Taon 1 crosses the scene area, its mark moving by a pixel or more every pass, for 300
// passes; taon 2 stands further down.
Scene FastTaonScene() {
  Scene scene;
  SetAllParameters(scene, 1);
  scene.dt = 0.001L;
  PlaceTaon(scene, 1, -2, 0, 0.2L, /*ux=*/10);
  PlaceTaon(scene, 2, 0, 0, -0.5L);
  return scene;
}

QString ListingCell(WindowFixture& f, int row, int column) {
  return f.Find<QTableView>("DaonsTable")->model()->index(row, column).data().toString();
}

}  // namespace

class WindowRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void goRunsUntilStopWithTheRunningLook() {
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    auto* go = f.Find<QPushButton>("Go");
    auto* red = f.Find<LampShape>("ShapeRed");
    auto* lime = f.Find<LampShape>("ShapeLime");
    auto* null00 = f.Find<QToolButton>("Null00");
    auto* images = f.Find<QMenu>("Images");
    bool lookedRunning = false;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      lookedRunning = go->text().remove(QLatin1Char('&')) == QLatin1String("Stop") &&
                      red->Fill() == Red && lime->Fill() == Green && !null00->isEnabled() &&
                      !images->isEnabled() && f.window->Running();
    });
    f.RunUntil(3);
    QVERIFY(lookedRunning);
    // The Stop press was handled in pass 3, which was completed.
    QCOMPARE(f.scene.StepNumber, 3);
    QVERIFY(!f.window->Running());
    QCOMPARE(go->text().remove(QLatin1Char('&')), QStringLiteral("Go"));
    QCOMPARE(red->Fill(), Maroon);
    QCOMPARE(lime->Fill(), Lime);
    QVERIFY(null00->isEnabled() && images->isEnabled());
    QVERIFY(f.scene.X[1] > 0 && f.scene.X[2] < 1);  // they moved towards each other
    QCOMPARE(f.scene.DrawX[1], f.scene.X[1]);

    // The count goes on from where it was.
    f.RunUntil(5);
    QCOMPARE(f.scene.StepNumber, 5);
  }

  void stepNumberShowsWhenTheTimeLabelWasDoubleClicked() {
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    auto* time = f.Find<QLabel>("LTime");
    QTest::mouseDClick(f.Find<QLabel>("Label1"), Qt::LeftButton);  // "Time:" itself: nothing
    f.RunUntil(2);
    QCOMPARE(time->text(), QStringLiteral("0"));
    QTest::mouseDClick(time, Qt::LeftButton);
    f.RunUntil(4);
    QCOMPARE(time->text(), QStringLiteral("4"));
  }

  // The picture and the listing's values are those of the pass just done, every pass; the
  // screen shows them at most once per refresh of the display, and the last pass at the end.
  // The clock of the frames stands still but for a second after every tenth pass.
  void runDrawsEveryPassAndShowsAtMostOncePerRefresh() {
    WindowFixture f;
    StartWithScene(f, FastTaonScene());
    qint64 now = 0;
    f.window->SetFrameClock([&now] { return now; });
    PaintCounter areaPaints(f.Find<SceneView>("SceneArea"));
    PaintCounter listingPaints(f.Find<QTableView>("DaonsTable")->viewport());
    QTest::mouseDClick(f.Find<QLabel>("LTime"), Qt::LeftButton);
    QApplication::processEvents();
    areaPaints.paints = listingPaints.paints = 0;
    constexpr int Passes = 300;
    int passesDrawn = 0, passesListed = 0;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      const QImage& picture = f.window->Picture();
      const QPoint mark(f.scene.ScrX[1], f.scene.ScrY[1]);
      // One mark per taon: the one of the last pass, none left from earlier passes.
      if (picture.pixelColor(mark) == Lime && CountPixels(picture, Lime) == 2 * 4) ++passesDrawn;
      if (ListingCell(f, 0, 0) == QString::fromStdString(FormatFloat(f.scene.X[1]))) ++passesListed;
      if (f.scene.StepNumber % 10 == 0) now += 1'000'000'000;
    });
    f.RunUntil(Passes);
    QCOMPARE(passesDrawn, Passes);
    QCOMPARE(passesListed, Passes);

    // Frames were due in passes 1, 11, ..., 291; then the last pass is shown.
    const int mostFrames = Passes / 10 + 1;
    QVERIFY2(areaPaints.paints >= 1 && areaPaints.paints <= mostFrames,
             qPrintable(QStringLiteral("%1 paints").arg(areaPaints.paints)));
    QVERIFY2(listingPaints.paints >= 1 && listingPaints.paints <= mostFrames,
             qPrintable(QStringLiteral("%1 listing paints").arg(listingPaints.paints)));
    // The screen shows the last pass: its picture, its step number.
    QApplication::processEvents();
    const QImage screen = f.window->screen()->grabWindow(f.window->winId()).toImage();
    const QImage& picture = f.window->Picture();
    // Below the check box Blockade, which lies over the picture's top rows.
    const QRect belowBlockade(0, 17, picture.width(), picture.height() - 17);
    const QPoint area = f.Find<SceneView>("SceneArea")->mapTo(f.window.get(), QPoint(0, 0));
    QCOMPARE(screen.copy(belowBlockade.translated(area)).convertToFormat(picture.format()),
             picture.copy(belowBlockade));
    QCOMPARE(f.Find<QLabel>("LTime")->text(), QString::number(Passes));
  }

  void listingStaysWhileShowListingIsUnticked() {
    WindowFixture f;
    StartWithScene(f, FastTaonScene());
    std::string x1InPass2;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 2) {
        x1InPass2 = FormatFloat(f.scene.X[1]);
        f.Find<QCheckBox>("ShowList")->click();
      }
    });
    f.RunUntil(5);
    QCOMPARE(ListingCell(f, 0, 0), QString::fromStdString(x1InPass2));
    QVERIFY(FormatFloat(f.scene.X[1]) != x1InPass2);
  }

  void fieldsAndControlsActOnARunningScene() {
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    long double dtInThirdPass = 0;
    long double x1AfterPass1 = 0;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 1) {
        x1AfterPass1 = f.scene.X[1];
        f.TypeAndLeave("EditDT", QStringLiteral("0.002"));
        f.Find<QAbstractButton>("Blockade")->click();
      }
      if (f.scene.StepNumber == 3) dtInThirdPass = f.scene.dt;
    });
    const long double x2Start = f.scene.X[2];
    f.RunUntil(3);
    QCOMPARE(dtInThirdPass, 0.002L);
    // Taon 1 stood still from pass 2 on; taon 2 (also blockaded) too; both had moved in pass 1.
    QVERIFY(x1AfterPass1 > 0);
    QCOMPARE(f.scene.X[1], x1AfterPass1);
    QVERIFY(f.scene.X[2] < x2Start);
    QVERIFY(f.window->ReadEngineSettings().Blockade);
  }

  void faultEndsTheRunAsAStopPressWould() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    stored.B1 = 0;  // every evaluation of the law divides by zero
    StartWithScene(f, stored);
    f.Find<QPushButton>("Go")->click();
    QVERIFY(f.WaitForRunEnd());  // the first pass faulted
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Floating point division by zero.")});
    QCOMPARE(f.scene.StepNumber, 0);
    QCOMPARE(f.Find<QPushButton>("Go")->text().remove(QLatin1Char('&')), QStringLiteral("Go"));
    QCOMPARE(f.Find<LampShape>("ShapeLime")->Fill(), Lime);
    QVERIFY(f.Find<QToolButton>("Null00")->isEnabled());
    QVERIFY(f.Find<QMenu>("Images")->isEnabled());

    // Mend the parameter in its field; the next Go runs.
    f.TypeAndLeave("EditB1", QStringLiteral("1"));
    QCOMPARE(f.scene.B1, 1.0L);
    f.RunUntil(2);
    QCOMPARE(f.scene.StepNumber, 2);
    QCOMPARE(f.dialogs.errors.size(), 1);
  }

  void nullVelocityZeroesEverySlotAndSaves() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    stored.Ux[1] = 0.5L;
    stored.Uz[60] = 7;  // an absent slot
    StartWithScene(f, stored);
    const std::string target = f.File("still.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    f.Click("Null00");
    auto* zero = f.Find<QToolButton>("Null00");
    QCOMPARE(zero->text(), QStringLiteral("Yes Null"));
    // The caption is drawn whole, in two lines, clear of the button's edges (a caption cut
    // off by the button shows "s N" in one line).
    const CaptionInk ink = FindCaption(zero->grab().toImage());
    const QRect inside = zero->rect().adjusted(1, 1, -1, -1);
    QVERIFY(inside.contains(ink.area));
    QCOMPARE(ink.lines, 2);
    QCOMPARE(f.scene.Ux[1], 0.0L);
    QCOMPARE(f.scene.Uxn[1], 0.0L);
    QCOMPARE(f.scene.Uz[60], 0.0L);
    Scene saved;
    LoadSceneFile(saved, target);
    QCOMPARE(saved.Ux[1], 0.0L);
    QCOMPARE(ReadBytes(f.StartFile()), target);
    QCOMPARE(f.scene.CurrentFileName, target);

    // Cancelled: the velocities are zero, nothing is written.
    f.scene.Uy[2] = 1;
    f.Click("Null00");
    QCOMPARE(f.scene.Uy[2], 0.0L);
    QCOMPARE(ReadBytes(f.StartFile()), target);
    QCOMPARE(f.dialogs.saveAsked, 2);

    // The next start of the loop shows "0" again.
    f.RunUntil(1);
    QCOMPARE(f.Find<QToolButton>("Null00")->text(), QStringLiteral("0"));
  }

  void nullVelocityDoesNothingWithAnImageShown() {
    WindowFixture f;
    f.Start();
    f.scene.Ux[1] = 3;
    f.Click("Null00");
    QCOMPARE(f.scene.Ux[1], 3.0L);
    QCOMPARE(f.dialogs.saveAsked, 0);
  }

  // Open replaces the scene under a run, which goes on with it, counting from the new
  // scene's 0; the run control keeps its running look.
  void openDuringARunRunsTheNewScene() {
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    const std::string other = f.File("other.kes2");
    WriteSceneCopy(TwoTaonScene(7, 9), other);
    auto* null00 = f.Find<QToolButton>("Null00");
    bool disabledWhileRunning = true;
    int passes = 0;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      ++passes;
      if (passes == 2) {
        f.dialogs.openAnswers.push_back(QString::fromStdString(other));
        QTest::keyClick(f.window.get(), Qt::Key_F3);
        QCOMPARE(f.scene.StepNumber, 0);
      }
      disabledWhileRunning = disabledWhileRunning && !null00->isEnabled();
    });
    f.RunUntil(2);
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(disabledWhileRunning);
    QVERIFY(null00->isEnabled());
    QCOMPARE(passes, 4);
    QCOMPARE(f.scene.StepNumber, 2);
    QVERIFY(!f.scene.Present(1) && f.scene.Present(7));
    QVERIFY(f.scene.X[7] > 0);  // moved towards taon 9 in the two passes after the Open
  }

  // The step number, its label and the run control agree after an Open during a run whose
  // next pass faults at once, also while a pass's step number waits for its frame (the
  // frame clock stands still after the first frame). The same after New.
  void stepNumberAgreesAfterAnOpenOrNewThenAFault_data() {
    QTest::addColumn<bool>("byNew");
    QTest::newRow("open") << false;
    QTest::newRow("new") << true;
  }

  void stepNumberAgreesAfterAnOpenOrNewThenAFault() {
    QFETCH(bool, byNew);
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    f.window->SetFrameClock([] { return qint64{0}; });
    QTest::mouseDClick(f.Find<QLabel>("LTime"), Qt::LeftButton);
    Scene faulting = TwoTaonScene();
    PlaceTaon(faulting, 2, 0, 0, 0);  // two taons at one point
    const std::string other = f.File("faulting.kes2");
    WriteSceneFile(faulting, faulting, other);
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber != 2) return;
      if (byNew) {
        f.dialogs.saveAnswers.push_back(QString::fromStdString(f.File("new.kes2")));
        f.InEditor([&] {
          f.scene.X[2] = f.scene.X[1];  // as Yes would store it: two taons at one point
          f.InDialog<QPushButton>("OKBtn")->click();
        });
      } else {
        f.dialogs.openAnswers.push_back(QString::fromStdString(other));
        QTest::keyClick(f.window.get(), Qt::Key_F3);
      }
    });
    f.Find<QPushButton>("Go")->click();
    QVERIFY(f.WaitForRunEnd());  // the pass after the Open faulted
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.scene.StepNumber, 0);
    QCOMPARE(f.Find<QLabel>("LTime")->text(), QStringLiteral("0"));
    QVERIFY(!f.window->Running());
    QCOMPARE(f.Find<QPushButton>("Go")->text().remove(QLatin1Char('&')), QStringLiteral("Go"));
  }

  void closingTheWindowEndsARun() {
    WindowFixture f;
    StartWithScene(f, TwoTaonScene());
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 2) f.window->close();
    });
    f.Find<QPushButton>("Go")->click();
    QVERIFY(f.WaitForRunEnd());
    QCOMPARE(f.scene.StepNumber, 2);
    QVERIFY(!f.window->isVisible());
  }
};

QTEST_MAIN(WindowRunTest)
#include "window_run_test.moc"
