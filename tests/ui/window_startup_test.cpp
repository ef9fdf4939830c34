// Startup: the four cases of the start file, and the time step in force afterwards.

#include <sys/stat.h>

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstring>
#include <filesystem>

#include "model/commentary_file.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/ui/window_fixture.h"

namespace {

// The 80-bit 0.001 as the scene file stores it.
bool IsStartTimeStep(long double dt) {
  const unsigned char expected[10] = {0x3B, 0xDF, 0x4F, 0x8D, 0x97, 0x6E, 0x12, 0x83, 0xF5, 0x3F};
  return std::memcmp(&dt, expected, 10) == 0;
}

ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

class WindowStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void noStartFileShowsTheSpiralAndCreatesAnEmptyOne() {
    WindowFixture f;
    f.Start();
    QVERIFY(FileExists(f.StartFile()));
    QCOMPARE(ReadBytes(f.StartFile()), std::string());
    QVERIFY(f.scene.ImageMode);
    QCOMPARE(f.scene.CurrentFileName, std::string("ThetraSpiral"));
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("File Name"));
    QVERIFY(!f.Find<QPushButton>("Go")->isEnabled());
    QVERIFY(!f.window->Running());
    QVERIFY(IsStartTimeStep(f.scene.dt));
    QCOMPARE(f.Find<QLineEdit>("EditDT")->text(), QStringLiteral("0.001"));
    QCOMPARE(f.Find<QLineEdit>("EditA1")->text(), QStringLiteral("0"));
    // The wireframe: white and red lines on black.
    const QImage& picture = f.window->Picture();
    QVERIFY(CountPixels(picture, Qt::white) > 20);
    QVERIFY(CountPixels(picture, QColor(255, 0, 0)) > 200);
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void emptyStartFileShowsTheSpiralWithoutRewritingIt() {
    WindowFixture f;
    WriteBytes(f.StartFile(), "");
    const ino_t before = Inode(f.StartFile());
    f.Start();
    QVERIFY(f.scene.ImageMode);
    QCOMPARE(f.scene.CurrentFileName, std::string("ThetraSpiral"));
    QVERIFY(!f.Find<QPushButton>("Go")->isEnabled());
    QCOMPARE(Inode(f.StartFile()), before);
  }

  // A remembered scene that is gone or cannot be read gives the square scene with no name:
  // the window says why, and Save asks for a name rather than writing over the file.
  void unreadableRememberedSceneIsNeverWrittenOver_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("gone") << "gone"
                          << "The remembered scene %1 is gone.";
    QTest::newRow("cut short") << "short"
                               << "Read beyond end of file.";
    QTest::newRow("a folder") << "folder"
                              << "File access denied.";
  }

  void unreadableRememberedSceneIsNeverWrittenOver() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    WindowFixture f;
    const std::string file = f.File("sq.kes2");
    std::string bytes;
    if (damage == "short") {
      bytes = std::string(2000, '\x11');
      WriteBytes(file, bytes);
    } else if (damage == "folder") {
      std::filesystem::create_directory(file);
    }
    f.Remember(file);
    f.Start();
    QTest::qWait(0);  // the error box waits for the window to show
    QCOMPARE(f.dialogs.errors, QStringList{message.arg(QString::fromStdString(file))});
    QVERIFY(!f.scene.ImageMode);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
    QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
    // The settings that do not depend on the file are in place.
    QVERIFY(!f.window->Running());
    QVERIFY(IsStartTimeStep(f.scene.dt));
    QCOMPARE(static_cast<double>(f.window->Steps().PanStep), 5.0);
    QCOMPARE(f.Find<QLineEdit>("EditB1")->text(), QStringLiteral("2.718"));
    QVERIFY(CountPixels(f.window->Picture(), QColor(0, 255, 0)) >= 4 * 4);

    f.window->update();
    QTest::qWait(10);  // a repaint does not bring the name back
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveAsked, 1);  // cancelled
    if (damage == "short") QCOMPARE(ReadBytes(file), bytes);
    if (damage == "gone") QVERIFY(!FileExists(file));
    if (damage == "folder") QVERIFY(std::filesystem::is_directory(file));
    QCOMPARE(ReadBytes(f.StartFile()), file);

    const std::string chosen = f.File("square.kes2");
    f.dialogs.saveAnswers.push_back(QString::fromStdString(chosen));
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    Scene saved;
    LoadSceneFile(saved, chosen);
    for (int k = 1; k <= 4; ++k) QVERIFY(saved.Present(k));
    QVERIFY(!saved.Present(5));
    QCOMPARE(static_cast<double>(saved.Y[1]), 0.212);
    QCOMPARE(ReadBytes(f.StartFile()), chosen);
    QCOMPARE(f.dialogs.errors.size(), 1);
  }

  void goodSceneLoadsWithItsOwnTimeStepAndCommentary() {
    WindowFixture f;
    const std::string file = f.File("orbit.kes2");
    Scene stored = TwoTaonScene();
    stored.dt = 1.0L / 3;  // more digits than a field shows
    stored.A2 = 2.5L;
    WriteSceneFile(stored, stored, file);
    WriteCommentaryFile(CommentaryFileName(file), {"two taons", "at rest"});
    f.Remember(file);
    f.Start();

    QVERIFY(!f.scene.ImageMode);
    QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(file));
    // The scene keeps its own step, bit for bit, and the field shows it.
    QVERIFY(std::memcmp(&f.scene.dt, &stored.dt, 10) == 0);
    QCOMPARE(f.Find<QLineEdit>("EditDT")->text(), QStringLiteral("0.333333333333333"));
    QCOMPARE(f.Find<QLineEdit>("EditA2")->text(), QStringLiteral("2.5"));
    QCOMPARE(f.Find<QPlainTextEdit>("Comment")->toPlainText(),
             QStringLiteral("two taons\nat rest"));
    QVERIFY(f.window->CommentChanged());
    auto* table = f.Find<QTableView>("DaonsTable");
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(table->model()->index(2, 0).data().toString(), QString());
    QCOMPARE(f.scene.StepNumber, 0);
    QVERIFY(!f.window->Running());
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  // The window wears the picture the desktop shows for the program: coloured points of
  // both groups on a black ground with rounded corners.
  void windowIconIsTheDesktopPicture() {
    WindowFixture f;
    f.Start();
    const QImage icon = f.window->windowIcon().pixmap(64, 64).toImage();
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(QColor(icon.pixel(32, 6)), QColor(Qt::black));
    int lime = 0, yellow = 0;
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        const QColor c(icon.pixel(x, y));
        if (c.green() > 200 && c.red() < 80 && c.blue() < 80) ++lime;
        if (c.green() > 200 && c.red() > 200 && c.blue() < 80) ++yellow;
      }
    }
    QVERIFY2(lime > 40 && yellow > 20,
             qPrintable(QStringLiteral("%1 lime, %2 yellow pixels").arg(lime).arg(yellow)));
  }
};

QTEST_MAIN(WindowStartupTest)
#include "window_startup_test.moc"
