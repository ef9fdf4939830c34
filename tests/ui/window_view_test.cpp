// Navigation through the window (buttons, drags, keys, menu), the number fields, the image
// commands, the listing and the help pages.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"
#include "ui/help_window.h"
#include "ui/scene_view.h"

namespace {

// A press and a release with no moves in between: the view reacts to the distance between the two
// points.
void Drag(WindowFixture& f, Qt::MouseButton button, QPoint from, QPoint to) {
  auto* area = f.Find<SceneView>("SceneArea");
  QTest::mousePress(area, button, {}, from);
  QTest::mouseRelease(area, button, {}, to);
}

}  // namespace

class WindowViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Starting from the default view, one zoom-in press gives 129. From 27, three zoom-out presses
  // give 18, then 6, then 2.
  void zoomButtonsAndRightDrag() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    f.Click("DaoForvard");
    QCOMPARE(f.view.ViewScale, 129.0L);
    f.view.ViewScale = 27;
    for (long double expected : {18.0L, 6.0L, 2.0L}) {
      f.Click("DaoBack");
      QCOMPARE(f.view.ViewScale, expected);
    }
    f.view.ViewScale = 120;
    // A right drag of 10 pixels down takes the scale from 120 to 90 and leaves Psi unchanged.
    Drag(f, Qt::RightButton, QPoint(100, 50), QPoint(100, 60));  // 10 pixels down
    QCOMPARE(f.view.ViewScale, 90.0L);
    QCOMPARE(f.view.ViewPsi, 0.0L);
  }

  // A left drag turns the view by 0.01 radian per pixel: 100 pixels to the right give Phi = -1.
  // With spin off, nothing is left in TurnPhi.
  void leftDragTurnsTheScene() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    const int before = f.scene.ScrX[2];
    Drag(f, Qt::LeftButton, QPoint(100, 50), QPoint(200, 50));  // 100 pixels right
    QCOMPARE(f.view.ViewPhi, -(100 * 0.01L));
    QCOMPARE(f.view.TurnPhi, 0.0L);
    // Turned by -1 radian about the third axis, taon 2 at (1, 0, 0) is drawn nearer the center.
    QVERIFY(f.scene.ScrX[2] < before);
  }

  void trackBarSetsTheSteps() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    // Slider position 0 gives the smallest steps for both zoom and turning.
    f.Find<QSlider>("TrackBar")->setValue(0);
    QCOMPARE(f.window->Steps().ZoomStep, 0.5L);
    QCOMPARE(f.window->Steps().AngleStep, 0.0005L);
    f.view.ViewScale = 4;
    f.Click("DaoBack");
    QCOMPARE(f.view.ViewScale, 8.0L);  // 4 < 4.5: divided by the step
  }

  void turnButtonsTurnTheView() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    // Teta turns negative; each Phi press adds 0.01, and Psi1 adds 0.01 to Psi. Without spin all
    // Turn values stay 0.
    f.Click("DaoTeta");
    f.Click("DaoPhi");
    f.Click("DaoPhi");
    f.Click("DaoPsi1");
    QCOMPARE(f.view.ViewTeta, -0.01L);
    QCOMPARE(f.view.ViewPhi, 0.01L + 0.01L);
    QCOMPARE(f.view.ViewPsi, 0.01L);
    QCOMPARE(f.view.TurnTeta + f.view.TurnPsi + f.view.TurnPhi, 0.0L);
  }

  void managerKeysMoveThePictureEvenFromAnEditField() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    // The cursor sits inside an edit field to show that Ctrl+arrow pans the picture by 5 while the
    // field's text and cursor stay as they were.
    auto* dt = f.Find<QLineEdit>("EditDT");
    dt->setFocus(Qt::MouseFocusReason);
    dt->setCursorPosition(2);
    const QString text = dt->text();
    QTest::keyClick(dt, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(f.view.PanY, -5.0L);
    QTest::keyClick(dt, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(f.view.PanX, -5.0L);
    QCOMPARE(dt->cursorPosition(), 2);
    QCOMPARE(dt->text(), text);
    auto* memo = f.Find<QPlainTextEdit>("Comment");
    // The memo lies on page 1, so that page is shown first so the memo can take the focus;
    // Ctrl+Right then pans back from -5 to 0.
    f.Find<QTabWidget>("PageControl")->setCurrentIndex(1);
    memo->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.view.PanX, 0.0L);
    // Move to center (F8) brings zoom and offset back, not the angles.
    f.view.ViewTeta = 0.5L;
    f.view.ViewScale = 10;
    QTest::keyClick(f.window.get(), Qt::Key_F8);
    QCOMPARE(f.view.ViewScale, 120.0L);
    QCOMPARE(f.view.PanY, 0.0L);
    QCOMPARE(f.view.ViewTeta, 0.5L);
  }

  void spinKeepsTurningTheImageUntilStop() {
    WindowFixture f;
    f.Start();
    // F6 switches spin on; a second F6 further down switches it off again.
    QTest::keyClick(f.window.get(), Qt::Key_F6);
    QVERIFY(f.window->SpinOn());
    Drag(f, Qt::LeftButton, QPoint(100, 50), QPoint(103, 50));
    // With spin on, a 3 pixel drag leaves a turn of -0.03 behind, which the timer applies again on
    // each tick.
    QCOMPARE(f.view.TurnPhi, -0.03L);
    auto* timer = f.window->findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 300);
    // Emits timeout directly, so each tick runs at once instead of after the 300 ms interval.
    auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };
    const long double x2 = f.scene.DrawX[2];
    tick();
    const long double afterOneTick = f.scene.DrawX[2];
    QVERIFY(afterOneTick != x2);
    tick();
    QVERIFY(f.scene.DrawX[2] != afterOneTick);  // every tick turns it again
    // Stop clears the turn, so a later tick leaves the drawing where it is.
    f.Click("DaoStop");
    QCOMPARE(f.view.TurnPhi, 0.0L);
    const long double stopped = f.scene.DrawX[2];
    tick();
    QCOMPARE(f.scene.DrawX[2], stopped);
    // Without the spin a drag leaves no turn behind.
    QTest::keyClick(f.window.get(), Qt::Key_F6);
    // This drag moves in both directions, yet with spin off neither Turn value keeps anything.
    Drag(f, Qt::LeftButton, QPoint(100, 50), QPoint(103, 60));
    QCOMPARE(f.view.TurnPhi + f.view.TurnTeta, 0.0L);
  }

  void numberFieldsFilterKeysAndReadTheirValue() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    auto* dt = f.Find<QLineEdit>("EditDT");
    const long double before = f.scene.dt;
    dt->setFocus(Qt::MouseFocusReason);
    dt->selectAll();
    // The field filters out the 'e', so "1e-3" arrives as "1-3", which does not convert: leaving
    // the field shows the error box and keeps the old dt.
    QTest::keyClicks(dt, "1e-3");
    QCOMPARE(dt->text(), QStringLiteral("1-3"));
    f.LeaveField();
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("'1-3' is not a valid floating point value.")});
    QCOMPARE(f.scene.dt, before);

    f.TypeAndLeave("EditDT", QStringLiteral("0.002"));
    QCOMPARE(f.scene.dt, 0.002L);
    // Every parameter field filters and is read back.
    f.TypeAndLeave("EditF2", QStringLiteral("x7.5"));
    QCOMPARE(f.scene.F2, 7.5L);
  }

  void untouchedFieldsLeaveTheirValueAlone() {
    WindowFixture f;
    // One third and two thirds have no exact decimal text, so reading back the shown text would
    // change them; focus and leave without typing must keep the stored value bit for bit.
    Scene stored = TwoTaonScene();
    stored.dt = 1.0L / 3;
    stored.A1 = 2.0L / 3;
    f.StartWithScene(stored);
    for (const char* name : {"EditDT", "EditA1"}) {
      f.Find<QLineEdit>(name)->setFocus(Qt::MouseFocusReason);
      f.LeaveField();
    }
    QCOMPARE(f.scene.dt, 1.0L / 3);
    QCOMPARE(f.scene.A1, 2.0L / 3);
  }

  // A number too long for its field shows its start once the field has lost the focus,
  // and when it gets the focus with all selected.
  void longNumbersShowTheirStart() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    // The values are long enough not to fit their fields, so the cursor position shows which end
    // is visible.
    stored.dt = 0.00190221226617897L;
    SetAllParameters(stored, -0.197848501520097L);
    f.StartWithScene(stored);
    const char* names[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                           "EditA2", "EditB2", "EditC2", "EditD2", "EditF2"};
    for (const char* name : names) {
      auto* field = f.Find<QLineEdit>(name);
      // A Tab focus must select the whole text and keep the cursor at 0.
      field->setFocus(Qt::TabFocusReason);
      QVERIFY2(field->selectedText() == field->text() && field->cursorPosition() == 0, name);
      QTest::keyClick(field, Qt::Key_End);  // the user looks at the tail
    }
    f.LeaveField();
    for (const char* name : names) QVERIFY2(f.Find<QLineEdit>(name)->cursorPosition() == 0, name);
    QCOMPARE(f.scene.A1, -0.197848501520097L);  // nothing typed, nothing read back
  }

  void commaSeparatorWhereTheLocaleUsesIt() {
    // Set before the fixture is built, so every field is created with a comma as decimal
    // separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WindowFixture f;
    f.Start();
    QCOMPARE(f.Find<QLineEdit>("EditDT")->text(), QStringLiteral("0,001"));
    f.TypeAndLeave("EditDT", QStringLiteral("0,002"));
    // The locale is reset before the comparison because a failed QCOMPARE returns at once and
    // would leave German for the tests that follow.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(f.scene.dt, 0.002L);
  }

  void spiralAndTaonsSwitchModes() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    f.RunUntil(2);
    // Showing an image switches the window to image mode: Go and the zero-velocity button go
    // disabled, and FName shows the stored view file.
    f.Trigger("Spiral1");
    QVERIFY(f.scene.ImageMode);
    QVERIFY(!f.Find<QPushButton>("Go")->isEnabled());
    QVERIFY(!f.Find<QToolButton>("Null00")->isEnabled());
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(f.File("view.kes2")));
    QVERIFY(CountPixels(f.window->Picture(), Qt::white) > 20);

    f.Trigger("Daons1");  // the scene comes back as stored, at pass 0 as Open has it
    QVERIFY(!f.scene.ImageMode);
    QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
    QCOMPARE(f.scene.X[1], 0.0L);
    QCOMPARE(f.scene.StepNumber, 0);
    QCOMPARE(f.Find<QLabel>("LTime")->text(), QStringLiteral("0"));
    QCOMPARE(f.window->History().Last(), 0);

    // A remembered scene that cannot be read is not written over (and not by a scene
    // that was shown before).
    const std::string view = f.File("view.kes2");
    // The first 2000 bytes of a scene file are kept, so reading it fails past the end.
    const std::string cut = ReadBytes(view).substr(0, 2000);
    WriteBytes(view, cut);
    f.Trigger("Daons1");
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Read beyond end of file.")});
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
    // Ctrl+S asks where to save instead of writing over the unreadable file, as the unchanged
    // bytes show.
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveAsked, 1);
    QCOMPARE(ReadBytes(view), cut);
    std::remove(view.c_str());
    f.Trigger("Daons1");
    QCOMPARE(f.dialogs.errors.last(),
             QStringLiteral("The remembered scene %1 is gone.").arg(QString::fromStdString(view)));
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveAsked, 2);
    QVERIFY(!FileExists(view));

    // An empty start file makes the window fall back to the built-in structure, with its name and
    // parameters.
    WriteBytes(f.StartFile(), "");
    f.Trigger("Daons1");
    QCOMPARE(f.Find<QLineEdit>("FName")->text(),
             QStringLiteral("This is a stabil structur of taons"));
    QCOMPARE(f.Find<QLineEdit>("EditF1")->text(), QStringLiteral("20"));

    // A missing start file gives an information box instead of an error box.
    std::remove(f.StartFile().c_str());
    f.Trigger("Daons1");
    QCOMPARE(f.dialogs.informations, QStringList{QStringLiteral("The start File not found.")});
  }

  void imageSwitchesWaitForTheRunToStop() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    bool modeKept = true;
    // F5 is pressed after every shown pass; while the run goes on it must neither switch to image
    // mode nor undo the move of taon 1.
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      QTest::keyClick(f.window.get(), Qt::Key_F5);
      modeKept = modeKept && !f.scene.ImageMode && f.scene.X[1] != 0;
    });
    f.RunUntil(2);
    QVERIFY(modeKept);
  }

  // Show Numbers of Points (F7) draws at once, not at the next repaint: the numbers come
  // and go with the switch.
  void pointNumbersAreDrawnAtOnce() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    const QImage plain = f.window->Picture();
    QTest::keyClick(f.window.get(), Qt::Key_F7);
    QVERIFY(f.window->ShowNumbers());
    QVERIFY(f.window->Picture() != plain);
    QTest::keyClick(f.window.get(), Qt::Key_F7);
    QVERIFY(!f.window->ShowNumbers());
    QCOMPARE(f.window->Picture(), plain);
  }

  void listingShowsPositionsOrVelocities() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    stored.Ux[2] = stored.Uxn[2] = -0.5L;
    f.StartWithScene(stored);
    // A double-click on the table switches its columns between positions and velocities, and a
    // second one switches back.
    auto* table = f.Find<QTableView>("DaonsTable");
    auto* model = table->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("1"));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("u(x)"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("-0.5"));
    // Row 5 carries the header "6", since rows are numbered from 1, and shows no value.
    QCOMPARE(model->index(5, 0).data().toString(), QString());
    QCOMPARE(model->headerData(5, Qt::Vertical).toString(), QStringLiteral("6"));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
  }

  void resizeKeepsThePanelWidths() {
    WindowFixture f;
    f.Start();
    // After a resize the side panels keep their fixed widths while the scene area takes the whole
    // central width and its height less 182.
    f.window->resize(900, 600);
    QApplication::processEvents();
    QCOMPARE(f.Find<QLineEdit>("FName")->width(), 360);
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->width(), 360);
    QCOMPARE(f.Find<QTabWidget>("PageControl")->width(), 357);
    QCOMPARE(f.Find<QTableView>("DaonsTable")->horizontalHeader()->defaultSectionSize(), 54);
    auto* area = f.Find<SceneView>("SceneArea");
    QCOMPARE(area->width(), f.window->centralWidget()->width());
    QCOMPARE(area->height(), f.window->centralWidget()->height() - 182);
    // The center is rounded half to even: a width of 901 gives 450.5, which becomes 450.
    QCOMPARE(f.view.CenterX, RoundHalfEven(area->width() / 2.0L));
    QCOMPARE(f.view.CenterY, RoundHalfEven(area->height() / 2.0L));
  }

  void helpPagesInTheirLanguages() {
    WindowFixture f;
    f.Start();
    auto* help = f.window->findChild<HelpWindow*>();
    const struct {
      QKeySequence key;
      const char* page;
      const char* word;
    } cases[] = {{QKeySequence(Qt::Key_F1), "HelpUK", "navigation"},
                 {QKeySequence(Qt::CTRL | Qt::Key_F1), "HlpKesRu", "Навигация"},
                 {QKeySequence(Qt::SHIFT | Qt::Key_F1), "HlpKesPl", "Nawigacja"}};
    for (const auto& c : cases) {
      // Each help window takes the focus, so the main window is activated again for the next key
      // to reach its shortcut.
      f.window->activateWindow();
      // F1, Ctrl+F1 and Shift+F1 each open a different help page, each checked for a word in its
      // own language.
      QTest::keySequence(f.window.get(), c.key);
      QCOMPARE(help->PageName(), QString::fromLatin1(c.page));
      QVERIFY(help->isVisible());
      const QString text = help->Browser()->toPlainText();
      QVERIFY2(text.contains(QString::fromUtf8(c.word), Qt::CaseInsensitive), c.page);
      // Every command of the View menu, History too.
      for (const char* item :
           {"ShowSpin (F6)", "Move to center (F8)", "History (F9)", "Go back here"})
        QVERIFY2(text.contains(QString::fromLatin1(item)), item);
    }
  }
};

// Creates the application object and runs every private slot of WindowViewTest in order.
QTEST_MAIN(WindowViewTest)
#include "window_view_test.moc"
