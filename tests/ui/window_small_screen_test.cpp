// The windows on a screen too small for them: the program at scale factor 2 on the test
// screen of 800x600 pixels, which leaves 400x300 for windows designed larger.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>

#include "tests/ui/window_fixture.h"
#include "ui/help_window.h"

namespace {

// The window and its frame lie on the free area of its screen.
bool OnScreen(const QWidget* window) {
  return window->screen()->availableGeometry().contains(window->frameGeometry());
}

}  // namespace

class WindowSmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(free.width() < 787 && free.height() < 449, "the screen is not small");
  }

  // The editor fits the screen and scrolls; OK and Cancel are reached.
  void editorFitsAndItsButtonsAreReached() {
    WindowFixture f;
    f.Start();
    f.dialogs.saveAnswers.push_back(QString::fromStdString(f.File("made.kes2")));
    bool fits = false;
    const bool ok = f.InEditor([&] {
      fits = OnScreen(f.editor.get());
      auto* okButton = f.InDialog<QPushButton>("OKBtn");
      if (auto* scroll = f.InDialog<QScrollArea>("EditorScroll"))
        scroll->ensureWidgetVisible(okButton);
      QApplication::processEvents();
      QTest::mouseClick(okButton, Qt::LeftButton);
    });
    QVERIFY(fits);
    QVERIFY(ok);
    QCOMPARE(f.dialogs.saveAsked, 1);
    QVERIFY(FileExists(f.File("made.kes2")));
  }

  void helpFitsTheScreen() {
    WindowFixture f;
    f.Start();
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    auto* help = f.window->findChild<HelpWindow*>();
    QVERIFY(help->isVisible());
    QVERIFY(OnScreen(help));
  }
};

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  WindowSmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_small_screen_test.moc"
