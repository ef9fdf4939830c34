// Startup: the four cases of the start file, and the time step in force afterwards.

#include <sys/stat.h>

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstring>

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
    QVERIFY(f.scene.Stopped);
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

  void missingSceneGivesTheSquareSceneThatSaveWritesUnderTheName() {
    WindowFixture f;
    const std::string missing = f.File("gone.kes2");
    f.Remember(missing);
    f.Start();
    QVERIFY(!f.scene.ImageMode);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
    QVERIFY(f.Find<QPushButton>("Go")->isEnabled());
    QCOMPARE(f.scene.CurrentFileName, missing);
    QCOMPARE(f.scene.LastFileName, missing);
    QVERIFY(IsStartTimeStep(f.scene.dt));
    QCOMPARE(f.Find<QLineEdit>("EditB1")->text(), QStringLiteral("2.718"));
    // The four corners of the square in lime (Gravoscope, split 30).
    QVERIFY(CountPixels(f.window->Picture(), QColor(0, 255, 0)) >= 4 * 4);

    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    Scene saved;
    LoadSceneFile(saved, missing);
    for (int k = 1; k <= 4; ++k) QVERIFY(saved.Present(k));
    QVERIFY(!saved.Present(5));
    QCOMPARE(static_cast<double>(saved.Y[1]), 0.212);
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
    QVERIFY(f.scene.Stopped);
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void unreadableSceneIsReportedAndTheWindowStillWorks() {
    WindowFixture f;
    const std::string file = f.File("short.kes2");
    WriteBytes(file, std::string(3775, '\0'));
    f.Remember(file);
    f.Start();
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Read beyond end of file.")});
    // The settings that do not depend on the file are in place: the run control is
    // stopped, the step and the navigation have their start values.
    QVERIFY(f.scene.Stopped);
    QVERIFY(IsStartTimeStep(f.scene.dt));
    QCOMPARE(static_cast<double>(f.window->Steps().PanStep), 5.0);
    QCOMPARE(f.Find<QLineEdit>("FName")->text(), QString::fromStdString(file));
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
