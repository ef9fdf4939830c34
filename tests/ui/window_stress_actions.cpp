// The stress driver's actions in the main window, and the answers of its file dialogs.

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "model/atomic_file_write.h"
#include "model/scene_file.h"
#include "tests/ui/window_stress.h"
#include "ui/scene_view.h"

namespace {

const char* const PadButtons[] = {"DaoBack", "DaoTeta",    "DaoPsi",   "DaoPhi", "DaoStop",
                                  "DaoPhi1", "DaoForvard", "DaoTeta1", "DaoPsi1"};
const char* const Controls[] = {"Exponential", "PolyExpon", "PolyExpSum", "CheckBox1", "CheckBox2",
                                "CheckBox3",   "Blockade",  "ShowList",   "Cool",      "Gravoscope",
                                "Taoscope",    "Ak",        "Bk",         "Ck"};
const char* const Fields[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                              "EditA2", "EditB2", "EditC2", "EditD2", "EditF2", "FName"};
const char* const NumberTexts[] = {"0.002", "0,5",       "1e-3",    "1E-4",
                                   "7",     "0",         "-0",      "-0.0005",
                                   "2.718", "1E5000",    "1e-4950", "-",
                                   "--1",   "",          "abc",     "1-3",
                                   ".5",    "3.",        "1e",      "e5",
                                   "x1",    "nan",       "inf",     "99999999999999999999",
                                   "1 000", "0.0000001", "-3",      "12345678901234567890123"};

// A drag may start or end off the scene area (a release after a press elsewhere).
QPoint RandomPoint(SplitMix64& rng, const QWidget* area) {
  return {rng.Below(area->width() + 40) - 20, rng.Below(area->height() + 40) - 20};
}

}  // namespace

std::vector<WindowStress::Weighted> WindowStress::MainActions() {
  return {
      {"Go", 60, [this] { PressGo(); }},
      {"Go twice in one batch", 20, [this] { PressGoTwice(); }},
      {"zero velocities", 20,
       [this] {
         OfferSaveAnswer();
         QTest::mouseClick(Find<QToolButton>("Null00"), Qt::LeftButton);
       }},
      {"pad", 80,
       [this] { QTest::mouseClick(Find<QToolButton>(PadButtons[rng_.Below(9)]), Qt::LeftButton); }},
      {"drag", 80, [this] { Drag(); }},
      {"track bar", 20, [this] { Find<QSlider>("TrackBar")->setValue(rng_.Below(11)); }},
      {"New", 30,
       [this] {
         WhenShown(f_.editor.get(), [this] { EditorSession(); });
         Command("New1", Qt::Key_F2);
       }},
      {"Open", 40,
       [this] {
         OfferOpenAnswer();
         Command("Open1", Qt::Key_F3);
       }},
      {"Save", 30,
       [this] {
         MaybeArmWriteFault();
         OfferSaveAnswer();  // asked for when there is no name
         Command("Save1", QKeySequence(Qt::CTRL | Qt::Key_S));
       }},
      {"Save As", 30,
       [this] {
         OfferSaveAnswer();
         Command("Saveas1", {});
       }},
      {"Taons", 20,
       [this] {
         // The square scene it may build leaves the drawing points of slots 5..60 at the
         // origin, where their taons are drawn until a pass moves them.
         for (int k = 5; k <= Scene::TaonCount; ++k) drawBehind_[k] = true;
         Command("Daons1", Qt::Key_F5);
       }},
      {"Spiral", 20, [this] { Command("Spiral1", {}); }},
      {"ShowSpin", 10, [this] { Command("ShowSpin", Qt::Key_F6); }},
      {"Show Numbers of Points", 10, [this] { Command("ShowNumbersOfPoints", Qt::Key_F7); }},
      {"Move to center", 10, [this] { Command("MoveToCenter", Qt::Key_F8); }},
      {"Manager keys", 30,
       [this] {
         const std::pair<const char*, Qt::Key> moves[] = {{"Left1", Qt::Key_Left},
                                                          {"Right1", Qt::Key_Right},
                                                          {"Up1", Qt::Key_Up},
                                                          {"Down1", Qt::Key_Down}};
         const auto& [name, key] = moves[rng_.Below(4)];
         Command(name, QKeySequence(Qt::CTRL | key));
       }},
      {"help", 10,
       [this] {
         const std::pair<const char*, QKeySequence> pages[] = {
             {"Help1", QKeySequence(Qt::Key_F1)},
             {"RusHelp", QKeySequence(Qt::CTRL | Qt::Key_F1)},
             {"PolHelp", QKeySequence(Qt::SHIFT | Qt::Key_F1)}};
         const auto& [name, key] = pages[rng_.Below(3)];
         Command(name, key);
       }},
      {"About", 10,
       [this] {
         auto* about = f_.window->findChild<QDialog*>(QStringLiteral("AboutBox"));
         WhenShown(about, [about] { QTest::keyClick(about, Qt::Key_Escape); });
         Command("About1", {});
       }},
      {"type into a field", 60, [this] { TypeIntoField(); }},
      {"commentary", 30, [this] { TypeIntoMemo(); }},
      {"control", 50, [this] { ToggleControl(); }},
      {"double-click the time", 10,
       [this] { QTest::mouseDClick(Find<QLabel>("LTime"), Qt::LeftButton); }},
      {"double-click the listing", 10,
       [this] {
         auto* table = Find<QTableView>("DaonsTable");
         QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
       }},
      {"page", 10, [this] { Find<QTabWidget>("PageControl")->setCurrentIndex(rng_.Below(2)); }},
      {"leave the field", 20,
       [this] { Find<QWidget>("DaonsTable")->setFocus(Qt::MouseFocusReason); }},
      {"resize", 10,
       [this] {
         const bool tiny = rng_.Below(5) == 0;
         f_.window->resize(tiny ? 1 + rng_.Below(120) : 200 + rng_.Below(800),
                           tiny ? 1 + rng_.Below(120) : 150 + rng_.Below(650));
       }},
      {"repaint", 20, [this] { Find<SceneView>("SceneArea")->repaint(); }},
      {"wait for the timer", 1, [] { QTest::qWait(320); }},
      {"start file rewritten", 10, [this] { RewriteStartFile(); }},
      {"close the window", 2, [this] { CloseWindow(); }},
  };
}

// A menu command by its menu item or by its shortcut (when it has one).
void WindowStress::Command(const char* action, const QKeySequence& key) {
  if (!key.isEmpty() && rng_.Below(2) == 0) {
    EnsureMainActive();
    QTest::keySequence(f_.window.get(), key);
    return;
  }
  f_.window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// Keys go to the active window; a help window in front takes them, so the user clicks
// back into the main window first.
void WindowStress::EnsureMainActive() {
  if (QApplication::activeWindow() == f_.window.get()) return;
  f_.window->activateWindow();
  // Should the platform be slow to do so, the keys go nowhere, as they would for a user.
  (void)QTest::qWaitForWindowActive(f_.window.get(), 2000);
}

void WindowStress::PressGo() {
  ClickGo(Find<QPushButton>("Go"));
}

// Two presses handled in the same batch of events: Stop and Go again, or Go and Stop.
void WindowStress::PressGoTwice() {
  auto* go = Find<QPushButton>("Go");
  ClickGo(go);
  if (!windowClosed_) ClickGo(go);
}

// Clicks Go by mouse, by the space key or by its click(); the press returns at once, and
// the run goes on while the window handles its events.
void WindowStress::ClickGo(QPushButton* go) {
  switch (rng_.Below(3)) {
    case 0:
      go->click();
      break;
    case 1:
      QTest::mouseClick(go, Qt::LeftButton);
      break;
    default:
      QTest::keyClick(go, Qt::Key_Space);
      break;
  }
}

void WindowStress::Drag() {
  auto* area = Find<SceneView>("SceneArea");
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  const Qt::MouseButton button = buttons[rng_.Below(3)];
  if (rng_.Below(8) != 0) QTest::mousePress(area, button, {}, RandomPoint(rng_, area));
  QTest::mouseRelease(area, button, {}, RandomPoint(rng_, area));
}

QString WindowStress::RandomNumberText() {
  if (rng_.Below(3) != 0)
    return QString::fromLatin1(NumberTexts[rng_.Below(std::size(NumberTexts))]);
  static const char keys[] = "0123456789.,-eE+ a";
  QString text;
  for (int i = rng_.Below(12); i > 0; --i) text += QLatin1Char(keys[rng_.Below(sizeof keys - 1)]);
  return text;
}

void WindowStress::TypeIntoField() {
  EnsureMainActive();
  auto* field = Find<QLineEdit>(Fields[rng_.Below(std::size(Fields))]);
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  if (rng_.Below(4) == 0) QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, RandomNumberText());
  if (rng_.Below(5) != 0) Find<QWidget>("DaonsTable")->setFocus(Qt::MouseFocusReason);
}

// Letters of any script (QTest::keyClicks types only Latin-1), line breaks, deletions;
// the memo is then left, and the question answered at random.
void WindowStress::TypeIntoMemo() {
  EnsureMainActive();
  auto* memo = Find<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::MouseFocusReason);
  const QString letters = QString::fromUtf8("ab Zé\u00A0ß€Ж\tщ1");
  for (int i = rng_.Below(8); i > 0; --i) {
    switch (rng_.Below(6)) {
      case 0:
        QTest::keyClick(memo, Qt::Key_Return);
        break;
      case 1:
        QTest::keyClick(memo, Qt::Key_Backspace);
        break;
      case 2:
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        break;
      default: {
        const QChar c = letters.at(rng_.Below(static_cast<int>(letters.size())));
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), {});
      }
    }
  }
  if (rng_.Below(3) != 0) Find<QWidget>("DaonsTable")->setFocus(Qt::MouseFocusReason);
}

void WindowStress::ToggleControl() {
  auto* button = Find<QAbstractButton>(Controls[rng_.Below(std::size(Controls))]);
  if (rng_.Below(2) == 0)
    button->click();
  else
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// By "Exit", by its key Alt+X, or as the desktop closes a window.
void WindowStress::CloseWindow() {
  switch (rng_.Below(3)) {
    case 0:
      Command("Exit1", QKeySequence(Qt::ALT | Qt::Key_X));
      break;
    default:
      f_.window->close();
      break;
  }
  if (!f_.window->isVisible()) {
    windowClosed_ = true;
    passesAfterClose_ = 0;
  }
}

// The start file changed by another program, or the disk: the next "Taons" or start reads it.
void WindowStress::RewriteStartFile() {
  const std::string start = f_.StartFile();
  const std::string contents[] = {"",
                                  Pool("good2.kes2"),
                                  Pool("missing.kes2"),
                                  Pool("short.kes2"),
                                  Pool("folder.kes2"),
                                  Pool(std::string(5000, 'n')),
                                  std::string("\x7f\xff\0bin\r\nary", 12),
                                  Pool("good1.kes2") + "\r\n"};
  std::filesystem::remove_all(start);
  WriteBytes(start, contents[rng_.Below(std::size(contents))]);
  changedByTest_.insert(start);
}

// Scene files and odd files the open dialog may return (or it is cancelled).
void WindowStress::OfferOpenAnswer() {
  const char* const names[] = {"good1.kes2",   "good2.kes2",   "good 3 \xC3\xBC.kes2",
                               "missing.kes2", "short.kes2",   "empty.kes2",
                               "folder.kes2",  "nodir/x.kes2", "garbage.kes2",
                               "grown.kes2",   "fifo.kes2",    "new-1.kes2"};
  const int pick = rng_.Below(static_cast<int>(std::size(names)) + 3);
  if (pick >= static_cast<int>(std::size(names))) {
    if (pick == static_cast<int>(std::size(names))) f_.dialogs.openAnswers.push_back("/dev/full");
    return;  // otherwise cancelled
  }
  f_.dialogs.openAnswers.push_back(QString::fromStdString(Pool(names[pick])));
  MaybeChangeAfterDialog();
}

void WindowStress::OfferSaveAnswer() {
  const char* const names[] = {"good1.kes2",   "good2.kes2",  "good 3 \xC3\xBC.kes2",
                               "missing.kes2", "folder.kes2", "nodir/x.kes2",
                               "fifo.kes2"};
  MaybeArmWriteFault();
  const int pick = rng_.Below(static_cast<int>(std::size(names)) + 4);
  std::string path;
  if (pick < static_cast<int>(std::size(names)))
    path = Pool(names[pick]);
  else if (pick == static_cast<int>(std::size(names)))
    path = "/dev/full";
  else if (pick == static_cast<int>(std::size(names)) + 1)
    path = Pool("new-" + std::to_string(++newFiles_ % 4) + ".kes2");
  else
    return;  // cancelled
  f_.dialogs.saveAnswers.push_back(QString::fromStdString(path));
}

// Now and then the chosen file vanishes, shrinks, turns into a folder or into another
// scene between the dialog and the read. Only a scratch copy is changed, so the pool
// stays as it is.
void WindowStress::MaybeChangeAfterDialog() {
  if (rng_.Below(10) != 0) return;
  const std::string scratch = Pool("changing.kes2");
  std::filesystem::remove_all(scratch);
  WriteBytes(scratch, ReadBytes(Pool("good2.kes2")));
  changedByTest_.insert(scratch);
  f_.dialogs.openAnswers.back() = QString::fromStdString(scratch);
  const int change = rng_.Below(5);
  f_.dialogs.onChosen = [this, scratch, change](const QString&) {
    switch (change) {
      case 0:
        ::unlink(scratch.c_str());
        break;
      case 1:
        (void)::truncate(scratch.c_str(), 100);
        break;
      case 2:
        ::unlink(scratch.c_str()), ::mkdir(scratch.c_str(), 0755);
        break;
      case 3:
        WriteBytes(scratch, ReadBytes(Pool("good1.kes2")));
        break;
      default:
        ::unlink(scratch.c_str()), ::mkfifo(scratch.c_str(), 0644);
        break;
    }
  };
}

// Now and then every write of the action fails, at one of its steps.
void WindowStress::MaybeArmWriteFault() {
  if (faultArmed_ || rng_.Below(6) != 0) return;
  const std::pair<WriteStep, int> faults[] = {{WriteStep::Create, EACCES},
                                              {WriteStep::Write, ENOSPC},
                                              {WriteStep::Flush, EIO},
                                              {WriteStep::Close, EIO},
                                              {WriteStep::Rename, EROFS}};
  const auto [step, err] = faults[rng_.Below(5)];
  f_.writeFaults = [step, err](WriteStep now) { return now == step ? err : 0; };
  faultArmed_ = true;
}
