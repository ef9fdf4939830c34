// The stress driver in the taon editor: random work, then OK, Cancel or Esc.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/window_stress.h"
#include "ui/editor_table.h"

namespace {

// Six names, matching the Below(6) used to pick one.
const char* const TaonFields[] = {"EditX", "EditY", "EditZ", "EditV", "EditU", "EditW"};
// Eleven names, matching the Below(11) used to pick one.
const char* const ParameterFields[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                                       "EditA2", "EditB2", "EditC2", "EditD2", "EditF2"};
// Caps the steps in one session; when the cap is reached the editor is closed with Cancel.
constexpr int MostEditorActions = 30;

}  // namespace

// Runs inside the editor's modal loop; every step is one action with its checks.
void WindowStress::EditorSession() {
  // Drawn once per session: steps before work do random actions, and every step after it tries to
  // close the editor.
  const int work = rng_.Below(12);
  // The loop ends as soon as the editor is hidden. If OK did not close it, each later step tries
  // again until the cap forces Cancel.
  for (int step = 0; f_.editor->isVisible(); ++step) {
    if (Finished() || step >= MostEditorActions) {
      Begin(QStringLiteral("editor: Cancel"));
      QTest::mouseClick(f_.editor->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                        Qt::LeftButton);
      EndAction();
      return;
    }
    if (step < work) {
      Pick(EditorActions());
      continue;
    }
    if (EditorFinish()) return;
  }
}

std::vector<WindowStress::Weighted> WindowStress::EditorActions() {
  // Looks up one of the editor's line edits by its object name.
  auto field = [this](const char* name) {
    return f_.editor->findChild<QLineEdit*>(QString::fromLatin1(name));
  };
  // selectAll makes the typed text replace the field's whole content instead of being inserted
  // into it.
  auto type = [this, field](const char* name) {
    QLineEdit* edit = field(name);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, RandomNumberText());
  };
  auto press = [this](const char* name) {
    QTest::mouseClick(f_.editor->findChild<QPushButton*>(QString::fromLatin1(name)),
                      Qt::LeftButton);
  };
  return {
      {"editor: row", 30, [this] { ClickEditorRow(); }},
      {"editor: row keys", 10,
       [this] {
         const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End};
         QTest::keyClick(f_.editor->findChild<EditorTable*>(), keys[rng_.Below(4)]);
       }},
      {"editor: taon field", 40, [this, type] { type(TaonFields[rng_.Below(6)]); }},
      {"editor: presence", 20,
       [this] { f_.editor->findChild<QCheckBox*>(QStringLiteral("DaoTrue"))->click(); }},
      {"editor: Yes", 30, [this] { EditorYes(); }},
      {"editor: parameter", 20, [this, type] { type(ParameterFields[rng_.Below(11)]); }},
      {"editor: double-click the table", 10,
       [this] {
         auto* table = f_.editor->findChild<EditorTable*>();
         QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
       }},
      {"editor: Save As", 10,
       [this, press] {
         // The answer is queued before the press, so the save dialog the press opens finds it.
         OfferSaveAnswer();
         press("Saveas");
         // Forces the image check to take a new snapshot instead of comparing with the one taken
         // before the save.
         imageSnapshotValid_ = false;
       }},
      {"editor: calculator", 20,
       [this, field, press] {
         // Picks one of the four numbered calculator rows, whose field and button names end in n.
         const QString n = QString::number(1 + rng_.Below(4));
         for (const char* part : {"First", "Second"}) {
           QLineEdit* edit = field(qPrintable(QStringLiteral("EditCal") + n + QLatin1String(part)));
           edit->setFocus(Qt::MouseFocusReason);
           edit->selectAll();
           // Mostly integers from Below(64) minus one, which includes -1, and sometimes random
           // number text.
           QTest::keyClicks(
               edit, rng_.Below(4) == 0 ? RandomNumberText() : QString::number(rng_.Below(64) - 1));
         }
         // One press in five is Reset, the others Calculate, on the same row.
         press(qPrintable(
             (rng_.Below(5) == 0 ? QStringLiteral("Reset") : QStringLiteral("Calculate")) + n));
       }},
  };
}

void WindowStress::ClickEditorRow() {
  auto* table = f_.editor->findChild<EditorTable*>();
  // A random slot row and one of the first three columns.
  const QModelIndex index = table->model()->index(rng_.Below(Scene::TaonCount), rng_.Below(3));
  // Scrolling first makes visualRect give a point that is on screen, so the click lands on that
  // cell.
  table->scrollTo(index);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

// Yes writes the shown taon's current values only: its copies may now lag behind.
void WindowStress::EditorYes() {
  // toInt gives 0 for text that is not a number, and 0 is outside 1..TaonCount, so no flag is set
  // in that case.
  const int shown = f_.editor->findChild<QLabel*>(QStringLiteral("NumberOfTaon"))->text().toInt();
  if (shown >= 1 && shown <= Scene::TaonCount) nextBehind_[shown] = drawBehind_[shown] = true;
  QTest::mouseClick(f_.editor->findChild<QPushButton*>(QStringLiteral("Submit")), Qt::LeftButton);
  // The submitted values may change the scene, so the image check starts over with a new snapshot.
  imageSnapshotValid_ = false;
}

// OK (with an answer for its save dialog), Cancel or Esc. True when the editor closed.
bool WindowStress::EditorFinish() {
  // Values below 4 choose OK, 4 chooses Cancel and any other value Esc.
  const int how = rng_.Below(6);
  Begin(how < 4    ? QStringLiteral("editor: OK")
        : how == 4 ? QStringLiteral("editor: Cancel")
                   : QStringLiteral("editor: Esc"));
  if (how < 4) {
    OfferSaveAnswer();
    QTest::mouseClick(f_.editor->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    imageSnapshotValid_ = false;
    // Closed with OK: the scene was saved and every present taon made ready to run.
    if (!f_.editor->isVisible()) nextBehind_.fill(false), drawBehind_.fill(false);
  } else if (how == 4) {
    QTest::mouseClick(f_.editor->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                      Qt::LeftButton);
  } else {
    QTest::keyClick(f_.editor.get(), Qt::Key_Escape);
  }
  EndAction();
  // Cancel and Esc report whether the editor really closed, just as OK does.
  return !f_.editor->isVisible();
}
