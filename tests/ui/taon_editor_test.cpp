// The taon editor driven as a user would: New, the table, Yes, OK, Save As, Cancel and the
// distance calculators.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"
#include "ui/editor_table.h"

namespace {

// Compares the 10 bytes of the 80-bit value, so a value changed in its last bit fails the check.
bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// Replaces a field's text by typing, as a user would.
void Type(QLineEdit* field, const QString& text) {
  // The field gets the focus before selecting and deleting, so the key clicks that follow replace
  // its whole text and pass through its key filter.
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

// Finds the editor dialog's widgets by object name through the fixture, which must outlive it.
class Editor {
 public:
  explicit Editor(WindowFixture& f) : f_(f) {}

  QLineEdit* Field(const char* name) { return f_.InDialog<QLineEdit>(name); }
  QString Text(const char* name) { return Field(name)->text(); }
  // The leading :: reaches the free Type, which this member of the same name hides.
  void Type(const char* name, const QString& text) { ::Type(Field(name), text); }
  void Press(const char* button) {
    QTest::mouseClick(f_.InDialog<QPushButton>(button), Qt::LeftButton);
  }
  EditorTable* Table() { return f_.InDialog<EditorTable>("DaonsTable"); }
  QString Cell(int row, int column) { return Table()->CellText(row, column); }
  QString Shown() { return f_.InDialog<QLabel>("NumberOfTaon")->text(); }
  QCheckBox* DaoTrue() { return f_.InDialog<QCheckBox>("DaoTrue"); }

  // Clicks the X cell of a slot's row.
  void ClickRow(int slot) {
    EditorTable* table = Table();
    // The model's row slot − 1 holds the slot, while CellText counts the header as row 0. scrollTo
    // brings rows such as 45 into view before the click lands on their rectangle.
    const QModelIndex index = table->model()->index(slot - 1, 0);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
  }
  void DoubleClickTable() {
    // Double-clicks a fixed point near the top left of the table's viewport.
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
  }
  // Types the two taon numbers of a calculator and presses its "Calculate" button.
  QString Calculate(int n, const QString& first, const QString& second) {
    // Object names are built from n, e.g. n = 3 gives EditCal3First, EditCal3Second, Calculate3
    // and EditResult3. The result field is read whatever the outcome, and it keeps its old text
    // when the calculation fails.
    const QString number = QString::number(n);
    ::Type(f_.InDialog<QLineEdit>(("EditCal" + number + "First").toLatin1()), first);
    ::Type(f_.InDialog<QLineEdit>(("EditCal" + number + "Second").toLatin1()), second);
    Press(("Calculate" + number).toLatin1());
    return Text(("EditResult" + number).toLatin1());
  }

 private:
  WindowFixture& f_;
};

}  // namespace

class TaonEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function: the C locale gives "." as the separator. The comma test sets
  // its own locale after this.
  void init() { QLocale::setDefault(QLocale::c()); }

  void newOpensTheEditorFilledFromTheScene() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 3, 1.5L, -2, 0.25L, 0.5L, 0, -1);
    // Slot 5 is never placed, so its row shows no coordinates even though X[5] is 9.
    stored.X[5] = 9;  // an empty slot keeps its values
    stored.A1 = 2.5L;
    stored.F2 = 2.5e-7L;
    stored.dt = 0.005L;
    f.StartWithScene(stored, "shown.kes2");
    Editor e(f);
    // The lambda closes nothing, so InEditor's result is false and the editor is left open.
    const bool ok = f.InEditor([&] {
      QCOMPARE(f.editor->windowTitle(), QStringLiteral(" Editing of gravon's or taon's values"));
      QCOMPARE(f.editor->size(), QSize(787, 449));
      // The editor opens on slot 1.
      QCOMPARE(e.Shown(), QStringLiteral("1"));
      QCOMPARE(e.Text("EditX"), QStringLiteral("0"));
      QVERIFY(e.DaoTrue()->isChecked());
      QCOMPARE(e.Text("EditDT"), QStringLiteral("0.005"));
      QCOMPARE(e.Text("EditA1"), QStringLiteral("2.5"));
      // Small values are shown with an upper-case E exponent.
      QCOMPARE(e.Text("EditF2"), QStringLiteral("2.5E-7"));
      QCOMPARE(e.Text("EditFileName"), QString::fromStdString(f.File("shown.kes2")));
      const QString header[4] = {"Gravons", "X", "Y", "Z"};
      for (int column = 0; column < 4; ++column) QCOMPARE(e.Cell(0, column), header[column]);
      const QString row3[4] = {"3", "1.5", "-2", "0.25"};
      for (int column = 0; column < 4; ++column) QCOMPARE(e.Cell(3, column), row3[column]);
      QCOMPARE(e.Cell(5, 0), QStringLiteral("5"));
      QCOMPARE(e.Cell(5, 1), QString());
      QCOMPARE(e.Cell(60, 0), QStringLiteral("60"));
      // The table only shows the state.
      QCOMPARE(e.Table()->editTriggers(), QAbstractItemView::NoEditTriggers);
      // A scene given to the fixture is shown, not the image mode.
      QVERIFY(!f.scene.ImageMode);
    });
    QVERIFY(!ok);
    QVERIFY(f.EditorLeftOpen());
  }

  void selectingRowsByClickAndByKeys() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    stored.X[7] = 5;
    stored.Ux[7] = 0.5L;
    PlaceTaon(stored, 45, -3, 0, 0);
    f.StartWithScene(stored);
    Editor e(f);
    f.InEditor([&] {
      e.ClickRow(2);
      QCOMPARE(e.Shown(), QStringLiteral("2"));
      QCOMPARE(e.Text("EditX"), QStringLiteral("1"));
      QVERIFY(e.DaoTrue()->isChecked());
      // Five Down keys from slot 2 land on slot 7.
      for (int i = 0; i < 5; ++i) QTest::keyClick(e.Table(), Qt::Key_Down);
      // An empty slot shows the values it keeps, and a cleared box.
      QCOMPARE(e.Shown(), QStringLiteral("7"));
      QCOMPARE(e.Text("EditX"), QStringLiteral("5"));
      QCOMPARE(e.Text("EditV"), QStringLiteral("0.5"));
      QVERIFY(!e.DaoTrue()->isChecked());
      QTest::keyClick(e.Table(), Qt::Key_Up);
      QCOMPARE(e.Shown(), QStringLiteral("6"));
      e.ClickRow(45);
      QCOMPARE(e.Shown(), QStringLiteral("45"));
      QCOMPARE(e.Text("EditX"), QStringLiteral("-3"));
      // A click on the current cell loads the taon again, over what was typed.
      e.Type("EditX", QStringLiteral("12"));
      e.ClickRow(45);
      QCOMPARE(e.Text("EditX"), QStringLiteral("-3"));
    });
  }

  void yesStoresTheSelectedTaonAndCancelKeepsIt() {
    WindowFixture f;
    // The spiral's DrawX[7] is kept, to show that Yes leaves the drawing copy alone.
    f.Start();  // the spiral: New has not yet given a scene
    Editor e(f);
    const long double drawX7 = f.scene.DrawX[7];
    const bool ok = f.InEditor([&] {
      e.ClickRow(7);
      e.Type("EditX", QStringLiteral("2"));
      // Slot 7 starts empty, so this click ticks the box and Yes makes the slot present.
      e.DaoTrue()->click();
      e.Press("Submit");
      QCOMPARE(f.scene.X[7], 2.0L);
      QVERIFY(f.scene.Present(7));
      QCOMPARE(e.Cell(7, 1), QStringLiteral("2"));
      QCOMPARE(e.Cell(7, 2), QStringLiteral("0"));
      // Only the current arrays change until OK.
      QCOMPARE(f.scene.Xn[7], 0.0L);
      QCOMPARE(f.scene.DrawX[7], drawX7);

      // Alt+Y is Yes; an unticked box takes the taon out of a present slot.
      e.Type("EditY", QStringLiteral("-4"));
      e.DaoTrue()->click();
      QTest::keyClick(e.Field("EditY"), Qt::Key_Y, Qt::AltModifier);
      QTRY_COMPARE(f.scene.Y[7], -4.0L);  // the button is pressed for a moment
      QVERIFY(!f.scene.Present(7));
      QCOMPARE(e.Cell(7, 1), QString());
      // The box is ticked again and Yes pressed, so slot 7 is present when Cancel is pressed.
      e.DaoTrue()->click();
      e.Press("Submit");
      e.Press("CancelBtn");
    });
    QVERIFY(!ok);
    QVERIFY(!f.EditorLeftOpen());
    // Cancel undoes nothing, and the window does not take the scene.
    QVERIFY(f.scene.Present(7));
    QCOMPARE(f.scene.X[7], 2.0L);
    QCOMPARE(f.scene.Y[7], -4.0L);
    // The scene keeps what Yes stored, but the window stays in image mode with Go disabled.
    QVERIFY(f.scene.ImageMode);
    QVERIFY(!f.Find<QPushButton>("Go")->isEnabled());
  }

  void doubleClickShowsVelocitiesAndTheCornerNamesTheScope() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    // Both the current and next-step velocity are set, so either copy would show -0.5.
    stored.Ux[2] = stored.Uxn[2] = -0.5L;
    f.StartWithScene(stored);
    Editor e(f);
    f.InEditor([&] {
      QCOMPARE(e.Cell(0, 0), QStringLiteral("Gravons"));
      e.DoubleClickTable();
      QVERIFY(f.editor->EditorShowsVelocities());
      const QString header[4] = {"Velo", "u(x)", "u(y)", "u(z)"};
      for (int column = 0; column < 4; ++column) QCOMPARE(e.Cell(0, column), header[column]);
      QCOMPARE(e.Cell(2, 1), QStringLiteral("-0.5"));
    });
    // Switching the editor to velocities leaves the main window's listing on positions.
    QVERIFY(!f.window->ListVelocities());  // the window's listing has a mode of its own
    // The mode stays for the next opening; another double click shows positions again.
    f.InEditor([&] {
      QCOMPARE(e.Cell(0, 0), QStringLiteral("Velo"));
      e.DoubleClickTable();
      QCOMPARE(e.Cell(0, 0), QStringLiteral("Gravons"));
      QCOMPARE(e.Cell(0, 1), QStringLiteral("X"));
      QCOMPARE(e.Cell(2, 1), QStringLiteral("1"));
    });
    // The scope chosen in the main window names the table's corner cell: Taons here, Gravons
    // before.
    f.Find<QRadioButton>("Taoscope")->click();
    f.InEditor([&] { QCOMPARE(e.Cell(0, 0), QStringLiteral("Taons")); });
  }

  void okSavesTheNewSceneAndTheWindowShowsIt() {
    WindowFixture f;
    f.Start();
    Editor e(f);
    const long double drawX5 = f.scene.DrawX[5];  // a point of the spiral
    const std::string target = f.File("new.kes2");
    // Each queued answer is used by one save dialog; with the queue empty, the dialog counts as
    // cancelled.
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    const bool ok = f.InEditor(
        [&] {
          e.ClickRow(1);
          // Slot 1 is empty in the spiral, so the click ticks it and Yes places a taon at 0,0,0.
          e.DaoTrue()->click();
          e.Press("Submit");
          e.ClickRow(2);
          e.Type("EditX", QStringLiteral("3"));
          e.Type("EditY", QStringLiteral("4"));
          // EditU holds u(y): it is saved as Uy, while EditV showed Ux in the selection test.
          e.Type("EditU", QStringLiteral("0.25"));
          e.DaoTrue()->click();
          e.Press("Submit");
          e.Type("EditDT", QStringLiteral("0.002"));
          e.Type("EditA1", QStringLiteral("2.5"));
          e.Press("OKBtn");
        },
        /*byKey=*/true);
    QVERIFY(ok);
    QVERIFY(!f.EditorLeftOpen());

    Scene saved;
    LoadSceneFile(saved, target);
    QCOMPARE(saved.X[2], 3.0L);
    QCOMPARE(saved.Uy[2], 0.25L);
    QCOMPARE(saved.A1, 2.5L);
    QCOMPARE(saved.dt, 0.002L);
    QCOMPARE(f.scene.CurrentFileName, target);
    QCOMPARE(f.scene.LastFileName, target);
    // The start file holds, as raw bytes, the path of the scene last saved.
    QCOMPARE(ReadBytes(f.StartFile()), target);
    // The present taons are ready to run; empty slots keep their drawing values.
    QCOMPARE(f.scene.Xn[2], 3.0L);
    QCOMPARE(f.scene.Uyn[2], 0.25L);
    QCOMPARE(f.scene.DrawY[2], 4.0L);
    // Slot 1 is now present at the origin. Slot 5 stayed empty, so its spiral drawing value
    // survives.
    QCOMPARE(f.scene.DrawX[1], 0.0L);
    QCOMPARE(f.scene.DrawX[5], drawX5);
    // New shows the scene.
    QVERIFY(!f.scene.ImageMode);
    QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(target));
    QCOMPARE(f.scene.StepNumber, 0);
    QCOMPARE(f.Find<QLineEdit>("EditA1")->text(), QStringLiteral("2.5"));
    QCOMPARE(f.Find<QLineEdit>("EditDT")->text(), QStringLiteral("0.002"));
    auto* listing = f.Find<QTableView>("DaonsTable");
    QCOMPARE(listing->model()->index(1, 1).data().toString(), QStringLiteral("4"));
    // Two present taons make 2 * 4 pure green pixels in the window's picture.
    QCOMPARE(CountPixels(f.window->Picture(), QColor(0, 255, 0)), 2 * 4);
  }

  void saveAsWritesTheSceneAndTheEditorStaysOpen() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene(), "a.kes2");
    Editor e(f);
    const std::string a = f.File("a.kes2");
    const std::string b = f.File("b.kes2");
    f.InEditor([&] {
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("8"));
      e.Press("Submit");
      e.Type("EditB2", QStringLiteral("7"));
      f.dialogs.saveAnswers.push_back(QString::fromStdString(b));
      e.Press("Saveas");
      // Save As writes the file but leaves the editor open on the new name.
      QVERIFY(f.editor->isVisible());
      QCOMPARE(e.Text("EditFileName"), QString::fromStdString(b));
      QCOMPARE(f.scene.B2, 7.0L);
      Scene saved;
      LoadSceneFile(saved, b);
      QCOMPARE(saved.B2, 7.0L);
      QCOMPARE(saved.X[2], 8.0L);
      // A cancelled save dialog writes nothing.
      e.Type("EditB2", QStringLiteral("9"));
      e.Press("Saveas");
      // No answer is queued, so this second dialog is cancelled. The typed 9 is converted but not
      // stored.
      QCOMPARE(f.dialogs.saveAsked, 2);
      QCOMPARE(f.scene.B2, 7.0L);
    });
    QVERIFY(f.EditorLeftOpen());
    // Save As changes neither the window's current file nor the start file.
    QCOMPARE(f.scene.CurrentFileName, a);
    QCOMPARE(ReadBytes(f.StartFile()), a);
    // Save As does not copy the stored X into the next-step array.
    QCOMPARE(f.scene.Xn[2], 1.0L);
  }

  // A field that does not convert stops its button before anything is stored.
  void aBadFieldStoresNothing() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    Editor e(f);
    const std::string target = f.File("good.kes2");
    const bool ok = f.InEditor([&] {
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("7"));
      // A lone minus passes the key filter but does not convert.
      e.Type("EditZ", QStringLiteral("-"));
      e.Press("Submit");
      QCOMPARE(f.dialogs.errors,
               QStringList{QStringLiteral("'-' is not a valid floating point value.")});
      // A failed conversion stops Yes before anything is stored, even the valid 7 typed in EditX.
      QCOMPARE(f.scene.X[2], 1.0L);

      e.Type("EditA1", QStringLiteral("5"));
      // F2's field accepts letters (see numberKeysOnlyWhereTheFieldFiltersThem), so "x1" reaches
      // conversion.
      e.Type("EditF2", QStringLiteral("x1"));  // no key filter here
      for (const char* button : {"OKBtn", "Saveas"}) {
        e.Press(button);
        QCOMPARE(f.dialogs.errors.last(),
                 QStringLiteral("'x1' is not a valid floating point value."));
        QCOMPARE(f.scene.A1, 1.0L);
        // The conversion error comes before any save dialog is asked for.
        QCOMPARE(f.dialogs.saveAsked, 0);
        QVERIFY(f.editor->isVisible());
      }
      e.Type("EditF2", QStringLiteral("6"));
      f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
      e.Press("OKBtn");
    });
    QVERIFY(ok);
    QCOMPARE(f.scene.A1, 5.0L);
    QCOMPARE(f.scene.F2, 6.0L);
    // OK stores the parameter fields but not the taon fields; only Yes does that.
    QCOMPARE(f.scene.X[2], 1.0L);  // Yes was not pressed again
  }

  // OK closes the editor only once the scene was saved.
  void okStaysOpenUntilTheSceneIsSaved() {
    WindowFixture f;
    f.Start();
    Editor e(f);
    const std::string nowhere = f.File("missing/x.kes2");
    const std::string target = f.File("x.kes2");
    const bool ok = f.InEditor([&] {
      e.DaoTrue()->click();
      e.Type("EditX", QStringLiteral("1.5"));
      e.Press("Submit");
      e.Type("EditA1", QStringLiteral("3"));
      e.Press("OKBtn");  // the save dialog is cancelled
      QCOMPARE(f.dialogs.saveAsked, 1);
      QVERIFY(f.editor->isVisible());
      // With the save cancelled, the spiral's parameter, next-step array and file name all stay as
      // they were.
      QCOMPARE(f.scene.A1, 0.0L);
      QCOMPARE(f.scene.Xn[1], 0.0L);
      QCOMPARE(f.scene.CurrentFileName, std::string("ThetraSpiral"));

      f.dialogs.saveAnswers.push_back(QString::fromStdString(nowhere));
      e.Press("OKBtn");  // the file cannot be written
      // The missing folder is reported and nothing is taken over: the start file is still empty.
      QCOMPARE(f.dialogs.errors, QStringList{QString::fromStdString(
                                     "the folder " + f.File("missing") + " does not exist.")});
      QVERIFY(f.editor->isVisible());
      QCOMPARE(f.scene.A1, 0.0L);
      QCOMPARE(f.scene.Xn[1], 0.0L);
      QCOMPARE(f.scene.CurrentFileName, std::string("ThetraSpiral"));
      QCOMPARE(ReadBytes(f.StartFile()), std::string());

      f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
      e.Press("OKBtn");
    });
    QVERIFY(ok);
    QCOMPARE(f.scene.A1, 3.0L);
    QCOMPARE(f.scene.Xn[1], 1.5L);
    QCOMPARE(ReadBytes(f.StartFile()), target);
    QVERIFY(!f.scene.ImageMode);
  }

  // A field not edited since it was filled keeps the exact value it shows.
  void untouchedFieldsKeepTheirExactValues() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    // Thirds and sevenths have no short decimal form, so reading them back from field text would
    // change their bits.
    PlaceTaon(stored, 2, 1.0L / 3, 2.0L / 3, 1e-20L / 3, 1.0L / 7, 2.0L / 7, 3.0L / 7);
    stored.Exists[2] = 2;  // a presence byte from a file stays as it was
    // dt is among these too, so every stored scalar becomes 1/9.
    for (long double* value : stored.StoredScalars()) *value = 1.0L / 9;
    f.StartWithScene(stored);
    Editor e(f);
    const std::string target = f.File("exact.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    const bool ok = f.InEditor([&] {
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("0.5"));
      e.Press("Submit");
      e.Type("EditC2", QStringLiteral("2"));
      e.Press("OKBtn");
    });
    QVERIFY(ok);
    QCOMPARE(f.scene.X[2], 0.5L);
    QCOMPARE(f.scene.C2, 2.0L);
    Scene saved;
    LoadSceneFile(saved, target);
    QCOMPARE(saved.Exists[2], std::uint8_t{2});
    const std::pair<long double, long double> kept[] = {
        {saved.Y[2], stored.Y[2]},   {saved.Z[2], stored.Z[2]},   {saved.Ux[2], stored.Ux[2]},
        {saved.Uy[2], stored.Uy[2]}, {saved.Uz[2], stored.Uz[2]}, {saved.dt, stored.dt},
        {saved.A1, stored.A1},       {saved.F2, stored.F2}};
    // Only the edited X and C2 may change; every untouched value must match bit for bit.
    for (const auto& [now, before] : kept) QVERIFY(SameBits(now, before));
  }

  // The scene was saved: the editor closes with OK even when the start file fails.
  void okClosesOnceSavedWhenTheStartFileCannotBeWritten() {
    WindowFixture f;
    f.Start();
    std::remove(f.StartFile().c_str());
    // A folder at the start file's path makes writing it fail.
    QVERIFY(QDir().mkdir(QString::fromStdString(f.StartFile())));  // a folder in its place
    Editor e(f);
    const std::string target = f.File("kept.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    const bool ok = f.InEditor([&] {
      e.DaoTrue()->click();
      e.Press("Submit");
      e.Press("OKBtn");
    });
    QVERIFY(ok);
    // The start file's failure is reported, but the scene file was written and the window took it.
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("File access denied.")});
    QCOMPARE(ReadBytes(target).size(), std::size_t{3776});
    QCOMPARE(f.scene.CurrentFileName, target);
    QVERIFY(!f.scene.ImageMode);
  }

  // Enter presses the button of the field it is typed in; Esc is Cancel.
  void enterPressesTheButtonOfTheField() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    Editor e(f);
    const bool ok = f.InEditor([&] {
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("4"));
      // Return in a taon field presses Yes.
      QTest::keyClick(e.Field("EditX"), Qt::Key_Return);
      QCOMPARE(f.scene.X[2], 4.0L);
      QCOMPARE(f.dialogs.saveAsked, 0);
      ::Type(f.InDialog<QLineEdit>("EditCal1First"), QStringLiteral("1"));
      ::Type(f.InDialog<QLineEdit>("EditCal1Second"), QStringLiteral("2"));
      QTest::keyClick(e.Field("EditCal1Second"), Qt::Key_Return);
      // Slot 1 at the origin and slot 2, now at (4, 0, 0), are 4 apart.
      QCOMPARE(e.Text("EditResult1"), QStringLiteral("4"));
      e.Type("EditA1", QStringLiteral("2"));
      QTest::keyClick(e.Field("EditA1"), Qt::Key_Return);  // OK, whose save is cancelled
      QCOMPARE(f.dialogs.saveAsked, 1);
      QVERIFY(f.editor->isVisible());
      // Esc is Cancel, so InEditor returns false.
      QTest::keyClick(e.Field("EditA1"), Qt::Key_Escape);
    });
    QVERIFY(!ok);
    QVERIFY(!f.EditorLeftOpen());
  }

  // The dialog reloads its fields when shown, not at every paint, so typing survives.
  void typedTextSurvivesRepaintsAndIsReloadedWhenShown() {
    WindowFixture f;
    f.StartWithScene(TwoTaonScene());
    Editor e(f);
    f.InEditor([&] {
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("12"));
      e.Type("EditCal4First", QStringLiteral("3"));
      f.editor->repaint();
      e.Field("EditX")->repaint();
      // Paint events are handled here without reloading the fields.
      QApplication::processEvents();
      QCOMPARE(e.Text("EditX"), QStringLiteral("12"));
      // Restored after being minimised: reloaded.
      f.editor->setWindowState(Qt::WindowMinimized);
      f.editor->setWindowState(Qt::WindowNoState);
      // Showing the dialog again reloads EditX from the stored value of slot 2, dropping the
      // unsubmitted 12.
      QCOMPARE(e.Text("EditX"), QStringLiteral("1"));
      e.Type("EditX", QStringLiteral("13"));
    });
    f.InEditor([&] {
      QCOMPARE(e.Shown(), QStringLiteral("2"));  // the current row stays
      QCOMPARE(e.Text("EditX"), QStringLiteral("1"));
      // On a new opening the taon fields are reloaded, but the calculator fields keep their text.
      QCOMPARE(e.Text("EditCal4First"), QStringLiteral("3"));
    });
  }

  void numberKeysOnlyWhereTheFieldFiltersThem_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    // These fields take digits, comma, minus and point but drop the e.
    for (const char* name : {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditX", "EditY",
                             "EditZ", "EditV", "EditU", "EditW"})
      QTest::newRow(name) << name << "1,-2.";
    // These fields take every key typed, e included.
    for (const char* name : {"EditF1", "EditA2", "EditF2", "EditFileName", "EditCal1First"})
      QTest::newRow(name) << name << "1,-2e.";
  }

  void numberKeysOnlyWhereTheFieldFiltersThem() {
    QFETCH(QString, field);
    QFETCH(QString, shown);
    WindowFixture f;
    f.Start();
    Editor e(f);
    f.InEditor([&] {
      e.Type(field.toLatin1(), QStringLiteral("1,-2e."));
      QCOMPARE(e.Text(field.toLatin1()), shown);
    });
  }

  void calculatorsMeasureWhatTheTableShows() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 2, 3, 4, 0, 0, 0, 2);
    f.StartWithScene(stored);
    Editor e(f);
    f.InEditor([&] {
      // All fields start at 0: the header row.
      e.Press("Calculate1");
      QCOMPARE(f.dialogs.errors,
               QStringList{QStringLiteral("'X' is not a valid floating point value.")});
      QCOMPARE(e.Text("EditResult1"), QStringLiteral("0"));
      QCOMPARE(e.Calculate(1, "1", "2"), QStringLiteral("5"));
      QCOMPARE(e.Calculate(1, "2", "1"), QStringLiteral("5"));
      e.DoubleClickTable();
      // Shown as velocities, slot 1 is (0, 0, 0) and slot 2 is (0, 0, 2), 2 apart.
      QCOMPARE(e.Calculate(1, "1", "2"), QStringLiteral("2"));
      e.Calculate(1, "0", "2");
      QCOMPARE(f.dialogs.errors.last(),
               QStringLiteral("'u(x)' is not a valid floating point value."));
      QCOMPARE(e.Text("EditResult1"), QStringLiteral("2"));
      e.DoubleClickTable();

      // Only what Yes stored counts, not what is typed in the taon fields.
      e.ClickRow(2);
      e.Type("EditX", QStringLiteral("6"));
      e.Type("EditY", QStringLiteral("8"));
      // The typed 6 and 8 are not stored yet, so (0, 0, 0) to (3, 4, 0) still gives 5. After Yes,
      // (6, 8, 0) gives 10.
      QCOMPARE(e.Calculate(2, "1", "2"), QStringLiteral("5"));
      e.Press("Submit");
      QCOMPARE(e.Calculate(2, "1", "2"), QStringLiteral("10"));
      QCOMPARE(e.Calculate(2, "2", "2"), QStringLiteral("0"));

      // Reset2 sets only calculator 2's fields back to 0; calculator 1 keeps its text.
      e.Press("Reset2");
      for (const char* name : {"EditCal2First", "EditCal2Second", "EditResult2"})
        QCOMPARE(e.Text(name), QStringLiteral("0"));
      QCOMPARE(e.Text("EditCal1First"), QStringLiteral("0"));
      QCOMPARE(e.Text("EditCal1Second"), QStringLiteral("2"));
      QCOMPARE(e.Text("EditResult1"), QStringLiteral("2"));
    });
    QCOMPARE(f.scene.X[2], 6.0L);  // the calculators change nothing
  }

  void calculatorErrors_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("'' is not a valid floating point value.");
    QTest::newRow("absent taon") << "1"
                                 << "3" << empty;
    QTest::newRow("row 61") << "61"
                            << "1" << empty;
    QTest::newRow("negative") << "-1"
                              << "2"
                              << "List index out of bounds (-1)";
    QTest::newRow("not whole") << "1"
                               << "1.5"
                               << "'1.5' is not a valid integer value.";
    // Slot 4 is at 1E3000, and its square, 1E6000, lies beyond the 80-bit range, which ends near
    // 1.19E4932.
    QTest::newRow("overflow") << "4"
                              << "1"
                              << "Floating point overflow.";
    QTest::newRow("empty") << ""
                           << "1"
                           << "'' is not a valid integer value.";
  }

  void calculatorErrors() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    WindowFixture f;
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 4, 1E3000L, 0, 0);
    f.StartWithScene(stored);
    Editor e(f);
    f.InEditor([&] {
      // A failed calculation leaves this marker text in the result field.
      e.Field("EditResult3")->setText(QStringLiteral("kept"));
      e.Calculate(3, first, second);
      QCOMPARE(f.dialogs.errors, QStringList{message});
      QCOMPARE(e.Text("EditResult3"), QStringLiteral("kept"));
    });
  }

  // A number too long for its field shows its start (the sign, the leading digits) while
  // the field does not have the focus, and also when it gets the focus with all selected;
  // not the tail that selecting all scrolls to.
  void longNumbersShowTheirStart() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    stored.dt = 0.00190221226617897L;
    SetAllParameters(stored, 5.57929397961283L);
    stored.F2 = -0.197848501520097L;
    // The long values fill the dt, parameter and taon fields beyond their width.
    PlaceTaon(stored, 1, -0.197848501520097L, 5.57929397961283L, 1e-300L, 0.125e-10L);
    f.StartWithScene(stored);
    Editor e(f);
    const char* names[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                           "EditA2", "EditB2", "EditC2", "EditD2", "EditF2", "EditX",
                           "EditY",  "EditZ",  "EditV",  "EditU",  "EditW"};
    // Runs twice, so the second opening is checked as well as the first.
    for (int opening = 1; opening <= 2; ++opening) {
      f.InEditor([&] {
        if (opening == 1) QCOMPARE(QApplication::focusWidget(), e.Field("EditDT"));
        for (const char* name : names) QVERIFY2(e.Field(name)->cursorPosition() == 0, name);
        for (const char* name : names) {
          QLineEdit* field = e.Field(name);
          // Tab moves the focus away, so focus coming back with TabFocusReason selects all the
          // text again.
          QTest::keyClick(field->window(), Qt::Key_Tab);  // moves on, to be come back to
          field->setFocus(Qt::TabFocusReason);
          QVERIFY2(field->selectedText() == field->text() && field->cursorPosition() == 0, name);
        }
        // This fills the calculator's result field, so its display is checked too.
        e.Calculate(1, "1", "1");  // the calculator's fields too
        e.Field("EditCal1First")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e.Field("EditCal1First"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.Field("EditCal1Second"));
        for (const char* name : names)
          QVERIFY2(e.Field(name)->cursorPosition() == 0 && !e.Field(name)->hasSelectedText(), name);
        QCOMPARE(e.Field("EditCal1First")->cursorPosition(), 0);
        QTest::keyClick(f.editor.get(), Qt::Key_Escape);
      });
      QVERIFY(!f.EditorLeftOpen());
    }
  }

  void commaSeparatorWhereTheLocaleUsesIt() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WindowFixture f;
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 2, 1.5L, 2, 0);
    f.StartWithScene(stored);
    Editor e(f);
    f.InEditor([&] {
      // The German locale shows the comma separator in fields that are filled.
      QCOMPARE(e.Text("EditDT"), QStringLiteral("0,001"));
      // Slot 1 at the origin and slot 2 at (1.5, 2, 0) are 2.5 apart, shown with a comma.
      QCOMPARE(e.Calculate(1, "1", "2"), QStringLiteral("2,5"));
      e.Type("EditA2", QStringLiteral("0,75"));
      e.Press("Saveas");  // cancelled: converts, stores nothing
      QCOMPARE(f.scene.A2, 1.0L);
      // "0,75" converts under this locale, so no error is shown; the cancelled save stores
      // nothing.
      QVERIFY(f.dialogs.errors.isEmpty());
    });
  }
};

QTEST_MAIN(TaonEditorTest)
#include "taon_editor_test.moc"
