// Files that are not what the window expects: a scene file that changes between the file
// dialog and the read, a folder where a scene file should be, start files holding names
// no scene has, commentaries in other encodings, and names with spaces and other letters.
// Each ends in a clear message or a sound result; nothing the user had is lost.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "model/commentary_file.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"

namespace {

using namespace std::string_literals;

ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string SceneBytes(const Scene& scene) {
  auto copy = std::make_unique<Scene>(scene);
  PackSceneRecord(*copy, *copy);
  return std::string(reinterpret_cast<const char*>(&copy->SceneBuffer), SceneRecordSize);
}

// The window shows a scene it can run: scene mode, Go enabled, the drawn points at the
// positions of the present taons, and a listing of 60 rows.
void ExpectShowsItsScene(WindowFixture& f) {
  QVERIFY(!f.scene.ImageMode);
  QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    if (!f.scene.Present(k)) continue;
    QCOMPARE(f.scene.DrawX[k], f.scene.X[k]);
    QCOMPARE(f.scene.Xn[k], f.scene.X[k]);
  }
  QCOMPARE(f.Find<QTableView>("DaonsTable")->model()->rowCount(), Scene::TaonCount);
}

// Leaves the memo (its text was typed or loaded) and answers the question with Yes.
void LeaveMemoSaying(WindowFixture& f, bool yes) {
  f.Find<QPlainTextEdit>("Comment")->setFocus(Qt::MouseFocusReason);
  f.dialogs.yesNoAnswers.push_back(yes);
  f.LeaveField();
}

// Types any letters (QTest::keyClicks types only Latin-1).
void TypeAtMemoStart(WindowFixture& f, const QString& text) {
  auto* memo = f.Find<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), {});
}

void Restart(WindowFixture& f) {
  f.editor.reset();
  f.window.reset();
  f.scene = Scene{};
  f.Start();
}

}  // namespace

class WindowHostileFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void openedFileChangesAfterTheDialog_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("message");  // empty: the file as it now is opens
    const char* rows[][2] = {{"vanished", "File not found."},
                             {"cut short", "Read beyond end of file."},
                             {"emptied", "Read beyond end of file."},
                             {"became a folder", "File access denied."},
                             {"became a dangling link", "File not found."},
                             {"became a pipe", "Read beyond end of file."},
                             {"became another scene", ""},
                             {"grew", ""}};
    for (int i = 0; i < 8; ++i) QTest::newRow(rows[i][0]) << i << QString::fromLatin1(rows[i][1]);
  }
  void openedFileChangesAfterTheDialog() {
    QFETCH(int, change);
    QFETCH(QString, message);
    WindowFixture f;
    const std::string old = f.File("old.kes2");
    f.StartWithScene(TwoTaonScene(), "old.kes2");
    const std::string chosen = f.File("chosen.kes2");
    WriteSceneCopy(RandomScene(5, 6), chosen);
    auto other = std::make_unique<Scene>(RandomScene(6, 9));
    const std::function<void()> changes[] = {
        [&] { ::unlink(chosen.c_str()); },
        [&] { (void)::truncate(chosen.c_str(), 1000); },
        [&] { WriteBytes(chosen, ""); },
        [&] { ::unlink(chosen.c_str()), ::mkdir(chosen.c_str(), 0755); },
        [&] { ::unlink(chosen.c_str()), (void)::symlink("nowhere/x", chosen.c_str()); },
        [&] { ::unlink(chosen.c_str()), ::mkfifo(chosen.c_str(), 0644); },
        [&] { WriteSceneFile(*other, *other, chosen); },
        [&] { WriteBytes(chosen, SceneBytes(*other) + std::string(5000, '\xFF')); },
    };
    f.dialogs.onChosen = [&](const QString&) { changes[change](); };
    f.dialogs.openAnswers.push_back(QString::fromStdString(chosen));
    f.Trigger("Open1");

    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(chosen));
    ExpectShowsItsScene(f);
    if (message.isEmpty()) {
      QVERIFY(f.dialogs.errors.isEmpty());
      QCOMPARE(f.scene.X[7], other->X[7]);
      QCOMPARE(ReadBytes(f.StartFile()), chosen);
      return;
    }
    QCOMPARE(f.dialogs.errors, QStringList{message});
    QCOMPARE(f.scene.X[2], 1.0L);  // the scene shown before
    QVERIFY(!f.scene.Present(3));
    QCOMPARE(f.scene.LastFileName, old);
    QCOMPARE(ReadBytes(f.StartFile()), old);
  }

  // The folder chosen in the save dialog vanishes, or a folder takes the file's name.
  void savedFileChangesAfterTheDialog() {
    WindowFixture f;
    const std::string old = f.File("old.kes2");
    f.StartWithScene(TwoTaonScene(), "old.kes2");
    std::filesystem::create_directory(f.File("sub"));
    const std::string inSub = f.File("sub/new.kes2");
    f.dialogs.onChosen = [](const QString& name) {
      std::filesystem::remove_all(std::filesystem::path(name.toStdString()).parent_path());
    };
    f.dialogs.saveAnswers.push_back(QString::fromStdString(inSub));
    f.Trigger("Saveas1");  // named as the command line names it
    QCOMPARE(f.dialogs.errors, QStringList{QString::fromStdString("the folder " + f.File("sub") +
                                                                  " does not exist.")});

    const std::string taken = f.File("taken.kes2");
    f.dialogs.onChosen = [&](const QString&) {
      std::filesystem::create_directory(taken);
      WriteBytes(taken + "/inside", "kept");
    };
    f.dialogs.saveAnswers.push_back(QString::fromStdString(taken));
    f.Trigger("Saveas1");
    QCOMPARE(f.dialogs.errors.last(), QStringLiteral("File access denied."));
    QCOMPARE(ReadBytes(taken + "/inside"), "kept"s);
    QCOMPARE(ReadBytes(f.StartFile()), old);
    QCOMPARE(FolderEntries(f.config.Path()),
             (std::vector<std::string>{"Start.zel2", "old.kes2", "taken.kes2"}));
  }

  void sceneFileThatIsAFolder() {
    WindowFixture f;
    const std::string folder = f.File("folder.kes2");
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/inside", "kept");
    f.Remember(folder);
    f.Start();  // remembered but not readable: the square scene, and why
    QTest::qWait(0);
    const QString denied = QStringLiteral("File access denied.");
    QCOMPARE(f.dialogs.errors, QStringList{denied});
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
    ExpectShowsItsScene(f);
    QVERIFY(f.scene.Present(4));

    QTest::keyClick(f.window.get(), Qt::Key_F5);  // Taons: the same again
    QCOMPARE(f.dialogs.errors, (QStringList{denied, denied}));
    ExpectShowsItsScene(f);

    f.dialogs.openAnswers.push_back(QString::fromStdString(folder));
    f.Trigger("Open1");
    QCOMPARE(f.dialogs.errors.size(), 3);
    QVERIFY(f.scene.Present(4));

    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);  // asks for a name
    QCOMPARE(f.dialogs.saveAsked, 1);
    f.dialogs.saveAnswers.push_back(QString::fromStdString(folder));
    f.Trigger("Saveas1");
    QCOMPARE(f.dialogs.errors.size(), 4);
    QCOMPARE(f.dialogs.errors.last(), denied);
    QCOMPARE(ReadBytes(folder + "/inside"), "kept"s);
    QCOMPARE(ReadBytes(f.StartFile()), folder);
  }

  void startFileHoldingHostileNames_data() {
    QTest::addColumn<QByteArray>("content");  // "%1" stands for the test's folder
    QTest::addColumn<bool>("loads");          // a scene file of that name exists
    QTest::newRow("very long name") << QByteArray("%1/" + QByteArray(100000, 'n')) << false;
    QTest::newRow("control characters") << QByteArray("%1/a\tb\x01\x1b[31m.kes2") << true;
    QTest::newRow("binary bytes") << QByteArray("\x7f\xff\xfe\x80z\0tail\r\nsecond", 18) << false;
    QTest::newRow("line end after the name") << QByteArray("%1/a.kes2\r\nmore") << true;
    QTest::newRow("invalid UTF-8 name") << QByteArray("%1/caf\xE9.kes2") << true;
  }
  void startFileHoldingHostileNames() {
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    WindowFixture f;
    const std::string bytes =
        QByteArray(content).replace("%1", f.config.Path().c_str()).toStdString();
    WriteBytes(f.StartFile(), bytes);
    const std::string name =
        bytes.substr(0, std::min(bytes.find_first_of("\r\n"), std::size_t{65536}));
    Scene stored = RandomScene(8, 7);
    if (loads) {
      WriteSceneFile(stored, stored, name);
      WriteCommentaryFile(CommentaryFileName(name), {"its comment"});
    }
    const ino_t startFile = Inode(f.StartFile());
    f.Start();
    QTest::qWait(0);  // an error box waits for the window to show

    QCOMPARE(Inode(f.StartFile()), startFile);  // not rewritten
    ExpectShowsItsScene(f);
    auto* fname = f.Find<QLineEdit>("FName");
    if (!loads) {
      // The name cannot be read from: the square scene, with no name for Save to write to.
      QCOMPARE(f.dialogs.errors.size(), 1);
      QVERIFY(f.scene.CurrentFileName.empty());
      QCOMPARE(fname->text(), QStringLiteral("The easy square"));
      QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(f.dialogs.saveAsked, 1);
      QCOMPARE(f.dialogs.errors.size(), 1);
      QCOMPARE(ReadBytes(f.StartFile()), bytes);
      return;
    }
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(f.scene.CurrentFileName, name);
    QCOMPARE(f.scene.LastFileName, name);
    QCOMPARE(fname->text(), QString::fromStdString(name));
    QCOMPARE(f.scene.X[7], stored.X[7]);
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("its comment"));
    f.scene.X[7] = 2;
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);  // back under its own name
    QVERIFY(f.dialogs.errors.isEmpty());
    Scene saved;
    LoadSceneFile(saved, name);
    QCOMPARE(saved.X[7], 2.0L);
  }

  void startFileThatIsAFolder() {
    WindowFixture f;
    std::filesystem::create_directory(f.StartFile());
    f.Start();
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("File access denied.")});
    QVERIFY(f.scene.ImageMode);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    QCOMPARE(f.dialogs.informations, QStringList{QStringLiteral("The start File not found.")});
    QVERIFY(std::filesystem::is_directory(f.StartFile()));
  }

  // A commentary is shown as its file's text, left alone when saved unedited, and written
  // back in its own encoding when edited.
  void commentaryEncodings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("edited");  // the file after "x" was typed at the start
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 na\xEFve\r\nZ\xFCrich\r\n")
                                  << QString::fromUtf8("Café naïve\nZürich")
                                  << QByteArray("xCaf\xE9 na\xEFve\r\nZ\xFCrich\r\n");
    QTest::newRow("Windows-1251, line feeds") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\n")
                                              << QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2")
                                              << QByteArray("x\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFZ\xC3\xBCrich\n") << QString::fromUtf8("Zürich")
        << QByteArray("xZ\xC3\xBCrich\r\n");
    QTest::newRow("no-break space") << QByteArray(
                                           "a\xC2\xA0"
                                           "b\r\n")
                                    << QString::fromUtf8("a\u00A0b")
                                    << QByteArray(
                                           "xa\xC2\xA0"
                                           "b\r\n");
    QTest::newRow("a blank last line")
        << QByteArray("a\r\n\r\n") << QStringLiteral("a\n") << QByteArray("xa\r\n\r\n");
    QByteArray every;
    for (int c = 0; c < 256; ++c)
      if (c != '\r' && c != '\n') every += static_cast<char>(c);
    QTest::newRow("every byte") << every + "\r\n"
                                << QString::fromLatin1(every) << "x" + every + "\r\n";
  }
  void commentaryEncodings() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, edited);
    WindowFixture f;
    const std::string commentary = f.File("orbit..txt");
    WriteBytes(commentary, file.toStdString());
    f.StartWithScene(TwoTaonScene(), "orbit.kes2");
    auto* memo = f.Find<QPlainTextEdit>("Comment");
    QCOMPARE(memo->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
             shown);

    const ino_t before = Inode(commentary);
    LeaveMemoSaying(f, true);  // the loaded text counts as a change: asked, and nothing to do
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(ReadBytes(commentary), file.toStdString());
    QCOMPARE(Inode(commentary), before);

    TypeAtMemoStart(f, QStringLiteral("x"));
    LeaveMemoSaying(f, true);
    QCOMPARE(f.dialogs.questions.size(), 2);
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(ReadBytes(commentary), edited.toStdString());
  }

  // A letter the file's 8-bit encoding has not makes the file UTF-8; it reads back as typed.
  void textBeyondTheFilesEncodingIsSavedAsUtf8() {
    WindowFixture f;
    const std::string commentary = f.File("orbit..txt");
    WriteBytes(commentary, "Caf\xE9\r\n");
    f.StartWithScene(TwoTaonScene(), "orbit.kes2");
    TypeAtMemoStart(f, QString::fromUtf8("€ "));
    LeaveMemoSaying(f, true);
    QCOMPARE(ReadBytes(commentary), "\xE2\x82\xAC Caf\xC3\xA9\r\n"s);
    Restart(f);
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->toPlainText(), QString::fromUtf8("€ Café"));
  }

  void namesWithSpacesAndNonAsciiLetters() {
    WindowFixture f;
    f.Remember(f.File("gone.kes2"));
    f.Start();  // the square scene
    QTest::qWait(0);
    QCOMPARE(f.dialogs.errors.size(), 1);  // the remembered scene is gone
    f.dialogs.errors.clear();
    const std::string folder = f.File("сцены с пробелами");
    std::filesystem::create_directory(folder);
    const std::string name = folder + "/Мой орбит über.kes2";
    f.dialogs.saveAnswers.push_back(QString::fromStdString(name));
    f.Trigger("Saveas1");
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(ReadBytes(f.StartFile()), name);
    TypeAtMemoStart(f, QString::fromUtf8("Ночь "));
    LeaveMemoSaying(f, true);
    QCOMPARE(ReadBytes(folder + "/Мой орбит über..txt"), "Ночь No Comment\r\n"s);

    Restart(f);
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(name));
    QVERIFY(f.scene.Present(4));
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->toPlainText(),
             QString::fromUtf8("Ночь No Comment"));

    const std::string second = folder + "/Ωmega ü 2.kes2";
    WriteSceneCopy(RandomScene(2, 3), second);
    f.dialogs.openAnswers.push_back(QString::fromStdString(second));
    f.Trigger("Open1");
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(ReadBytes(f.StartFile()), second);
    QVERIFY(f.scene.Present(3));
  }
};

QTEST_MAIN(WindowHostileFilesTest)
#include "window_hostile_files_test.moc"
