// Keyboard access to the main window and the taon editor: Tab visits every control in
// reading order and comes back round, the menus and the main buttons open and press with
// Alt and a letter, and none of that takes a specified shortcut away.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"

namespace {

// The controls Tab (or Shift+Tab) visits from the focused one until it comes back to it,
// by name; stops after a limit, so a control that keeps Tab to itself shows as repeats.
QStringList TabChain(Qt::KeyboardModifiers modifiers = Qt::NoModifier, int limit = 80) {
  QStringList names;
  QWidget* first = QApplication::focusWidget();
  if (!first) return {QStringLiteral("<no focus>")};
  for (int i = 0; i < limit; ++i) {
    QWidget* now = QApplication::focusWidget();
    names << now->objectName();
    QTest::keyClick(now, Qt::Key_Tab, modifiers);
    if (QApplication::focusWidget() == first) break;
  }
  return names;
}

QStringList Reversed(QStringList names) {
  std::reverse(names.begin() + 1, names.end());  // Shift+Tab from the same first control
  return names;
}

// The main window as Tab reads it, with the listing page shown and the scheme, split and
// formula groups each entered at their checked button.
// clang-format off
const QStringList MainWindowOrder = {
    "Blockade",  "qt_tabwidget_tabbar", "Gravoscope", "DaonsTable", "Ak",      "FName",
    "CheckBox1", "CheckBox2",           "CheckBox3",  "Exponential", "EditDT", "Cool",
    "Null00",    "DaoBack",             "DaoTeta",    "DaoPsi",     "DaoPhi",  "DaoStop",
    "DaoPhi1",   "DaoForvard",          "DaoTeta1",   "DaoPsi1",    "Go",      "EditA1",
    "EditB1",    "EditC1",              "EditD1",     "EditF1",     "EditA2",  "EditB2",
    "EditC2",    "EditD2",              "EditF2",     "ShowList",   "TrackBar"};

const QStringList EditorOrder = {
    "EditDT",        "EditCal1First",  "EditCal1Second", "EditResult1", "Calculate1",
    "Reset1",        "EditCal2First",  "EditCal2Second", "EditResult2", "Calculate2",
    "Reset2",        "EditCal3First",  "EditCal3Second", "EditResult3", "Calculate3",
    "Reset3",        "EditCal4First",  "EditCal4Second", "EditResult4", "Calculate4",
    "Reset4",        "EditA1",         "EditB1",         "EditC1",      "EditD1",
    "EditF1",        "EditA2",         "EditB2",         "EditC2",      "EditD2",
    "EditF2",        "EditX",          "EditY",          "EditZ",       "EditV",
    "EditU",         "EditW",          "DaoTrue",        "Submit",      "Saveas",
    "DaonsTable",    "EditFileName",   "OKBtn",          "CancelBtn"};
// clang-format on

// The letter that picks a caption with Alt (or, in an open menu, alone); none without '&'.
QChar Mnemonic(const QString& caption) {
  const qsizetype at = caption.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
}

// What is wrong with the letters of captions that share one keyboard: a caption without
// a letter, or a letter that another caption or a shortcut already has.
QStringList MnemonicProblems(const QStringList& captions, QString taken = {}) {
  QStringList problems;
  for (const QString& caption : captions) {
    const QChar letter = Mnemonic(caption);
    if (letter.isNull())
      problems << QStringLiteral("no letter: ") + caption;
    else if (taken.contains(letter))
      problems << QStringLiteral("letter taken: ") + caption;
    taken += letter;
  }
  return problems;
}

QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (QAction* action : actions)
    if (!action->isSeparator()) captions << action->text();
  return captions;
}

}  // namespace

class WindowKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowTabOrderIsReadingOrder() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    f.Find<QWidget>("Blockade")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(TabChain(), MainWindowOrder);
    QCOMPARE(TabChain(Qt::ShiftModifier), Reversed(MainWindowOrder));
  }

  void commentaryTakesTheListingsPlaceAndTabLeavesIt() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    f.Find<QTabWidget>("PageControl")->setCurrentIndex(1);
    auto* comment = f.Find<QPlainTextEdit>("Comment");
    const QString text = comment->toPlainText();
    f.Find<QWidget>("qt_tabwidget_tabbar")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), comment);
    QTest::keyClick(comment, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FName"));
    QCOMPARE(comment->toPlainText(), text);
  }

  void editorTabOrderIsReadingOrder() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    QStringList forward, backward;
    f.InEditor([&] {
      f.InDialog<QWidget>("EditDT")->setFocus(Qt::OtherFocusReason);
      forward = TabChain();
      backward = TabChain(Qt::ShiftModifier);
    });
    QCOMPARE(forward, EditorOrder);
    QCOMPARE(backward, Reversed(EditorOrder));
  }

  // The window's shortcuts act wherever Tab has put the focus: Ctrl+Left pans the view
  // (not the caret, the slider, the tab row or the table) and F7 switches the numbers.
  void shortcutsActFromEveryControlTabReaches() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    for (const QString& name : MainWindowOrder) {
      auto* control = f.Find<QWidget>(name.toLatin1());
      control->setFocus(Qt::OtherFocusReason);
      const long double panX = f.view.PanX;
      const bool numbers = f.window->ShowNumbers();
      QTest::keyClick(control, Qt::Key_Left, Qt::ControlModifier);
      QTest::keyClick(control, Qt::Key_F7);
      QVERIFY2(f.view.PanX == panX - 5 && f.window->ShowNumbers() != numbers, qPrintable(name));
      QVERIFY2(f.dialogs.errors.isEmpty(),
               qPrintable(name + QLatin1Char(' ') + f.dialogs.errors.join(' ')));
    }
  }

  void mnemonicsAreDistinctAndTakeNoShortcut() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    QMenuBar* bar = f.window->menuBar();
    // Alt+letter opens a menu or presses Go; Alt+X stays Exit's.
    const QStringList windowCaptions = Captions(bar->actions())
                                       << f.Find<QPushButton>("Go")->text();
    QStringList problems = MnemonicProblems(windowCaptions, QStringLiteral("X"));
    for (QMenu* menu : bar->findChildren<QMenu*>())
      problems << MnemonicProblems(Captions(menu->actions()));
    problems << MnemonicProblems({f.editor->findChild<QPushButton*>("Submit")->text(),
                                  f.editor->findChild<QPushButton*>("Saveas")->text()});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
  }

  void altFOpensTheFileMenu() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    auto* file = f.Find<QMenu>("File1");
    QTest::keyClick(f.Find<QWidget>("EditDT"), Qt::Key_F, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([file] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_Escape);
  }

  // Alt+G presses Go; while the run goes, the same button reads Stop and Alt+S presses it.
  // A button pressed by its letter shows the press for a moment and acts when released.
  void goAndStopByKeyboard() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    auto* go = f.Find<QPushButton>("Go");
    QString captionWhileRunning;
    QObject::connect(f.window.get(), &MainWindow::PassShown, f.window.get(), [&] {
      if (f.scene.StepNumber != 3) return;
      captionWhileRunning = go->text().remove(QLatin1Char('&'));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    });
    QTest::keyClick(f.Find<QWidget>("EditDT"), Qt::Key_G, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return f.scene.StepNumber >= 3 && !f.window->Running(); }));
    QCOMPARE(captionWhileRunning, QStringLiteral("Stop"));
    QCOMPARE(go->text().remove(QLatin1Char('&')), QStringLiteral("Go"));
  }

  // In the editor Alt+Y stores the taon (Yes) and Alt+S asks where to save (Save As).
  void editorButtonsByKeyboard() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    bool stored = false, asked = false;
    f.InEditor([&] {
      auto* x = f.InDialog<QLineEdit>("EditX");
      x->setFocus(Qt::OtherFocusReason);
      x->selectAll();
      QTest::keyClicks(x, QStringLiteral("7"));
      QTest::keyClick(x, Qt::Key_Y, Qt::AltModifier);
      stored = QTest::qWaitFor([&] { return f.scene.X[1] == 7.0L; });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
      asked = QTest::qWaitFor([&] { return f.dialogs.saveAsked == 1; });
    });
    QVERIFY(stored);
    QVERIFY(asked);
  }
};

QTEST_MAIN(WindowKeyboardTest)
#include "window_keyboard_test.moc"
