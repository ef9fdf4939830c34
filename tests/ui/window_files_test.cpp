// Open, Save, Save As, the start file and the commentary question.

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "model/commentary_file.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"
#include "ui/scene_view.h"

namespace {

// The window with the scene orbit.kes2 (no commentary file), "Hi" typed into the memo,
// which keeps the focus.
QPlainTextEdit* StartTypingInOrbitsMemo(WindowFixture& f) {
  const std::string file = f.File("orbit.kes2");
  WriteSceneCopy(TwoTaonScene(), file);
  f.Remember(file);
  f.Start();
  auto* memo = f.Find<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(memo, "Hi");
  return memo;
}

}  // namespace

class WindowFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void openLoadsTheSceneAndRemembersIt() {
    WindowFixture f;
    f.Start();
    const std::string file = f.File("orbit.kes2");
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 3, -1, 0, 0.5L);
    stored.dt = 0.005L;
    WriteSceneFile(stored, stored, file);
    WriteCommentaryFile(CommentaryFileName(file), {"three taons"});
    f.scene.StepNumber = 9;
    f.dialogs.openAnswers.push_back(QString::fromStdString(file));
    QTest::keyClick(f.window.get(), Qt::Key_F3);

    QCOMPARE(f.dialogs.openAsked, 1);
    QVERIFY(!f.scene.ImageMode);
    QCOMPARE(f.scene.X[3], stored.X[3]);
    QCOMPARE(f.scene.Xn[3], stored.X[3]);
    QCOMPARE(f.scene.dt, 0.005L);
    QCOMPARE(f.scene.StepNumber, 0);
    QCOMPARE(f.Find<QLabel>("LTime")->text(), QStringLiteral("0"));
    QCOMPARE(f.Find<QLineEdit>("EditDT")->text(), QStringLiteral("0.005"));
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(file));
    QCOMPARE(ReadBytes(f.StartFile()), file);
    QCOMPARE(f.scene.LastFileName, file);
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("three taons"));
    QCOMPARE(CountPixels(f.window->Picture(), QColor(0, 255, 0)), 3 * 4);
  }

  void openFailuresKeepTheSceneAndTheStartFile_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("File not found.");
    QTest::newRow("short") << QByteArray(3775, '\0') << QStringLiteral("Read beyond end of file.");
  }

  void openFailuresKeepTheSceneAndTheStartFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    WindowFixture f;
    const std::string old = f.File("old.kes2");
    WriteSceneCopy(TwoTaonScene(), old);
    f.Remember(old);
    f.Start();
    const std::string bad = f.File("bad.kes2");
    if (!content.isEmpty()) WriteBytes(bad, content.toStdString());
    f.dialogs.openAnswers.push_back(QString::fromStdString(bad));
    f.Trigger("Open1");
    QCOMPARE(f.dialogs.errors, QStringList{message});
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(bad));
    QVERIFY(f.scene.Present(2));
    QCOMPARE(f.scene.X[2], 1.0L);
    QCOMPARE(ReadBytes(f.StartFile()), old);
    QCOMPARE(f.scene.LastFileName, old);
  }

  // Save after an Open that failed writes the scene in memory where it came from, never
  // over the file that could not be read; with no scene remembered it asks for a name.
  // No repaint is forced: the window's state alone decides.
  void saveAfterAFailedOpenLeavesThatFileAlone_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<bool>("fromScene");      // a scene loaded, or the spiral of a first start
    for (bool fromScene : {false, true}) {
      const char* start = fromScene ? "scene" : "spiral";
      QTest::addRow("missing, %s", start) << QByteArray() << fromScene;
      QTest::addRow("short, %s", start) << QByteArray(2000, 'k') << fromScene;
      QTest::addRow("one byte short, %s", start) << QByteArray(3775, '\x01') << fromScene;
    }
  }

  void saveAfterAFailedOpenLeavesThatFileAlone() {
    QFETCH(QByteArray, content);
    QFETCH(bool, fromScene);
    WindowFixture f;
    const std::string own = f.File("a.kes2");
    if (fromScene) {
      WriteSceneCopy(TwoTaonScene(), own);
      f.Remember(own);
    }
    f.Start();
    const std::string victim = f.File("victim.kes2");
    if (!content.isEmpty()) WriteBytes(victim, content.toStdString());
    f.dialogs.openAnswers.push_back(QString::fromStdString(victim));
    QTest::keyClick(f.window.get(), Qt::Key_F3);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(victim));
    f.scene.X[1] = 0.25L;  // the scene in memory differs from its file

    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    if (content.isEmpty())
      QVERIFY(!FileExists(victim));
    else
      QCOMPARE(ReadBytes(victim), content.toStdString());
    if (fromScene) {
      QCOMPARE(f.dialogs.saveAsked, 0);
      Scene saved;
      LoadSceneFile(saved, own);
      QCOMPARE(saved.X[1], 0.25L);
      QCOMPARE(ReadBytes(f.StartFile()), own);
    } else {
      QCOMPARE(f.dialogs.saveAsked, 1);  // Save As, cancelled here
      QCOMPARE(f.dialogs.errors.size(), 1);
    }
  }

  // A commentary saved after an Open that failed goes beside the scene Save writes, and
  // with no scene remembered, beside the name chosen for it.
  void commentaryAfterAFailedOpenGoesWithTheSceneInMemory() {
    WindowFixture f;
    f.Start();  // the spiral of a first start
    const std::string missing = f.File("missing.kes2");
    f.dialogs.openAnswers.push_back(QString::fromStdString(missing));
    f.Trigger("Open1");
    auto* memo = f.Find<QPlainTextEdit>("Comment");
    memo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(memo, "Hi");
    const std::string target = f.File("named.kes2");
    f.dialogs.yesNoAnswers.push_back(true);
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    f.LeaveField();
    QApplication::processEvents();
    QVERIFY(!FileExists(CommentaryFileName(missing)));
    QVERIFY(!FileExists(missing));
    QCOMPARE(ReadBytes(f.File("named..txt")), std::string("HiNo Comment\r\n"));
    QCOMPARE(ReadBytes(target).size(), std::size_t{3776});
    QCOMPARE(ReadBytes(f.StartFile()), target);
  }

  // After the spiral, an Open or "Taons" that cannot load draws the scene in memory where
  // its taons are, not at the points of the image.
  void failedLoadAfterTheSpiralShowsTheTaonsWhereTheyAre() {
    WindowFixture f;
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 7, 0.5L, -1, 2);
    f.StartWithScene(stored, "a.kes2");
    auto drawnWhereTheyAre = [&f] {
      for (int k : {1, 2, 7})
        if (f.scene.Present(k) &&
            (f.scene.DrawX[k] != f.scene.X[k] || f.scene.DrawZ[k] != f.scene.Z[k]))
          return false;
      return true;
    };
    f.Trigger("Spiral1");
    QVERIFY(!drawnWhereTheyAre());
    f.dialogs.openAnswers.push_back(QString::fromStdString(f.File("missing.kes2")));
    f.Trigger("Open1");
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("File not found.")});
    QVERIFY(!f.scene.ImageMode);
    QVERIFY(drawnWhereTheyAre());

    f.Trigger("Spiral1");
    WriteBytes(f.File("a.kes2"), std::string(1000, '\0'));  // the remembered scene, cut short
    f.Trigger("Daons1");
    QCOMPARE(f.dialogs.errors.last(), QStringLiteral("Read beyond end of file."));
    QVERIFY(!f.scene.ImageMode);
    // The square scene takes the place of the file that cannot be read, as at startup.
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
    QCOMPARE(f.scene.DrawX[1], f.scene.X[1]);
    QCOMPARE(static_cast<double>(f.scene.X[1]), 0.212);
  }

  // kestower2 FILE, as a file manager starts it: the scene is opened as Open opens it.
  void sceneGivenAtStartIsOpenedAsOpenWould() {
    WindowFixture f;
    const std::string old = f.File("old.kes2");
    WriteSceneCopy(TwoTaonScene(), old);
    f.Remember(old);
    f.Start();
    const std::string given = f.File("given.kes2");
    Scene stored = TwoTaonScene();
    PlaceTaon(stored, 5, 0, 2, 0);
    WriteSceneFile(stored, stored, given);
    f.window->OpenScene(QString::fromStdString(given));
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(f.dialogs.openAsked, 0);
    QVERIFY(f.scene.Present(5));
    QCOMPARE(f.scene.Y[5], 2.0L);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(given));
    QCOMPARE(ReadBytes(f.StartFile()), given);

    f.window->OpenScene(QString::fromStdString(f.File("missing.kes2")));
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("File not found.")});
    QCOMPARE(ReadBytes(f.StartFile()), given);
  }

  void saveWritesTheCurrentFile() {
    WindowFixture f;
    const std::string file = f.File("a.kes2");
    WriteSceneCopy(TwoTaonScene(), file);
    f.Remember(file);
    f.Start();
    f.RunUntil(2);
    f.Trigger("Save1");
    Scene saved;
    LoadSceneFile(saved, file);
    QCOMPARE(saved.X[1], f.scene.X[1]);
    QVERIFY(saved.X[1] > 0);
    QCOMPARE(f.dialogs.saveAsked, 0);
  }

  void saveAndSaveAsDoNothingWithAnImage() {
    WindowFixture f;
    f.Start();
    f.Trigger("Save1");
    f.Trigger("Saveas1");
    QCOMPARE(f.dialogs.saveAsked, 0);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("File Name"));
  }

  void saveAsWritesTheSceneAndTheStartFile() {
    WindowFixture f;
    f.Remember(f.File("gone.kes2"));
    f.Start();  // the square scene
    const std::string target = f.File("b.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    f.Trigger("Saveas1");
    QCOMPARE(ReadBytes(target).size(), std::size_t{3776});
    QCOMPARE(ReadBytes(f.StartFile()), target);  // exactly the name, no line break
    QCOMPARE(f.scene.CurrentFileName, target);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(target));
    QVERIFY(!FileExists(CommentaryFileName(target)));
  }

  void saveWithoutANameAsksForOne() {
    WindowFixture f;
    WriteBytes(f.StartFile(), "");
    f.Start();
    f.Trigger("Daons1");  // the square scene; the start file names nothing
    QCOMPARE(f.scene.CurrentFileName, std::string());
    const std::string target = f.File("square.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(target));
    f.Trigger("Save1");
    QCOMPARE(f.dialogs.saveAsked, 1);
    QVERIFY(FileExists(target));
    QCOMPARE(ReadBytes(f.StartFile()), target);
  }

  void repaintInSceneModeTakesTheRememberedName() {
    WindowFixture f;
    const std::string file = f.File("a.kes2");
    WriteSceneCopy(TwoTaonScene(), file);
    f.Remember(file);
    f.Start();
    f.scene.CurrentFileName = "elsewhere";
    f.scene.X[1] = 0.25L;
    QApplication::processEvents();
    f.Find<SceneView>("SceneArea")->repaint();
    QCOMPARE(f.scene.CurrentFileName, file);
    auto* table = f.Find<QAbstractItemView>("DaonsTable");
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("0.25"));
  }

  void leavingAnEditedCommentaryAsksOnce() {
    WindowFixture f;
    QPlainTextEdit* memo = StartTypingInOrbitsMemo(f);
    const std::string file = f.File("orbit.kes2");
    f.dialogs.yesNoAnswers.push_back(true);
    f.LeaveField();
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("The text was changed. Save now?")});
    QCOMPARE(ReadBytes(f.File("orbit..txt")), std::string("HiNo Comment\r\n"));
    QCOMPARE(f.scene.CurrentFileName, file);

    memo->setFocus(Qt::MouseFocusReason);
    f.LeaveField();
    QCOMPARE(f.dialogs.questions.size(), 1);

    // No: the text stays unsaved, and the question comes again after the next change.
    memo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(memo, "!");
    f.LeaveField();
    QCOMPARE(f.dialogs.questions.size(), 2);
    QCOMPARE(ReadBytes(f.File("orbit..txt")), std::string("HiNo Comment\r\n"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Hi!No Comment"));
  }

  // Ending the program with an edited commentary asks first: Yes saves it (a failed write
  // keeps the program open), No ends without it, Cancel keeps the program open.
  void endingWithAnEditedCommentaryAsks_data() {
    QTest::addColumn<int>("answer");  // a UserDialogs::Answer
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");
    using A = UserDialogs::Answer;
    QTest::newRow("yes") << int(A::Yes) << true << false << true << true;
    QTest::newRow("no") << int(A::No) << true << false << true << false;
    QTest::newRow("cancel") << int(A::Cancel) << true << false << false << false;
    QTest::newRow("yes, write fails") << int(A::Yes) << false << false << false << false;
    QTest::newRow("yes, running") << int(A::Yes) << true << true << true << true;
    QTest::newRow("cancel, running") << int(A::Cancel) << true << true << false << false;
  }

  void endingWithAnEditedCommentaryAsks() {
    QFETCH(int, answer);
    QFETCH(bool, writable);
    QFETCH(bool, running);
    QFETCH(bool, ends);
    QFETCH(bool, saved);
    WindowFixture f;
    StartTypingInOrbitsMemo(f);
    const std::string commentary = f.File("orbit..txt");
    if (!writable) std::filesystem::create_directory(commentary);  // cannot be written as a file
    f.dialogs.endAnswers.push_back(static_cast<UserDialogs::Answer>(answer));
    auto end = [&f] { QTest::keyClick(f.window.get(), Qt::Key_X, Qt::AltModifier); };
    if (running) {
      bool stillRunning = false;
      QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
        if (f.scene.StepNumber == 2) end();
        if (f.scene.StepNumber == 3) {
          stillRunning = true;
          f.Find<QPushButton>("Go")->click();
        }
      });
      f.Find<QPushButton>("Go")->click();
      QVERIFY(f.WaitForRunEnd());
      QCOMPARE(stillRunning, !ends);
    } else {
      end();
    }
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("The text was changed. Save now?")});
    QCOMPARE(f.window->isVisible(), !ends);
    QCOMPARE(FileExists(commentary) && !std::filesystem::is_directory(commentary), saved);
    if (saved) QCOMPARE(ReadBytes(commentary), std::string("HiNo Comment\r\n"));
    QCOMPARE(f.dialogs.errors.size(), writable ? 0 : 1);
  }

  // A command that gives the memo to another scene asks about the edited text first, as
  // the end of the program does: Yes saves it beside the scene it was typed for, No drops
  // it (nothing is saved later beside the other scene), Cancel keeps the command from
  // happening. The memo still has the focus: it was never left.
  void goingToAnotherSceneAsksAboutAnEditedCommentary_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");  // a UserDialogs::Answer
    using A = UserDialogs::Answer;
    const std::pair<const char*, int> commands[] = {
        {"Open", Qt::Key_F3}, {"New", Qt::Key_F2}, {"Taons", Qt::Key_F5}};
    const std::pair<const char*, A> answers[] = {
        {"yes", A::Yes}, {"no", A::No}, {"cancel", A::Cancel}};
    for (const auto& [command, key] : commands)
      for (const auto& [name, answer] : answers)
        QTest::addRow("%s, %s", command, name) << key << int(answer);
  }

  void goingToAnotherSceneAsksAboutAnEditedCommentary() {
    QFETCH(int, key);
    QFETCH(int, answer);
    const auto reply = static_cast<UserDialogs::Answer>(answer);
    WindowFixture f;
    const std::string other = f.File("other.kes2");
    WriteSceneCopy(RandomScene(5, 3), other);
    QPlainTextEdit* memo = StartTypingInOrbitsMemo(f);
    f.dialogs.endAnswers.push_back(reply);

    bool happened = false;
    if (key == Qt::Key_F3) {
      f.dialogs.openAnswers.push_back(QString::fromStdString(other));
      QTest::keyClick(memo, Qt::Key_F3);
      happened = f.dialogs.openAsked == 1;
    } else if (key == Qt::Key_F2) {
      WhenShown(f.editor.get(), [&] {
        happened = true;
        f.editor->reject();
      });
      QTest::keyClick(memo, Qt::Key_F2);
    } else {
      f.Remember(other);
      QTest::keyClick(memo, Qt::Key_F5);
      happened = f.scene.CurrentFileName == other;
    }
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("The text was changed. Save now?")});
    QCOMPARE(happened, reply != UserDialogs::Answer::Cancel);
    QCOMPARE(FileExists(f.File("orbit..txt")), reply == UserDialogs::Answer::Yes);
    if (reply == UserDialogs::Answer::Yes)
      QCOMPARE(ReadBytes(f.File("orbit..txt")), std::string("HiNo Comment\r\n"));
    QCOMPARE(f.window->CommentChanged(), reply == UserDialogs::Answer::Cancel);

    // Ending the program now asks only about text still unsaved.
    f.dialogs.endAnswers.push_back(UserDialogs::Answer::No);
    f.Trigger("Exit1");
    QCOMPARE(f.dialogs.questions.size(), reply == UserDialogs::Answer::Cancel ? 2 : 1);
    QVERIFY(!FileExists(f.File("other..txt")));
  }

  // Nothing to lose: the commentary loaded with the scene is what its file holds.
  void endingWithAnUnchangedCommentaryAsksNothing() {
    WindowFixture f;
    const std::string file = f.File("orbit.kes2");
    WriteSceneCopy(TwoTaonScene(), file);
    WriteCommentaryFile(CommentaryFileName(file), {"as loaded"});
    f.Remember(file);
    f.Start();
    QVERIFY(f.window->CommentChanged());  // loading changed the memo's text
    f.Trigger("Exit1");
    QVERIFY(f.dialogs.questions.isEmpty());
    QVERIFY(!f.window->isVisible());
  }
};

QTEST_MAIN(WindowFilesTest)
#include "window_files_test.moc"
