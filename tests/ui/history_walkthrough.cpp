// The history as a user meets it, for a person to try under a display (not a test):
//   xvfb-run -s '-screen 0 1024x768x24' build/tests/ui/history_walkthrough SCENE.kes2 OUT_FOLDER
//   [late]
// Opens a copy of the scene, presses Go, types a new dt after about 1.5 s and a new A1
// after about 3 s of running, presses Stop at about 4.5 s, opens History with F9, drags the
// slider to between the two changes (with "late": between the second change and the
// stop), presses "Go back here" and saves with Ctrl+S. Prints
// the passes at which the changes took effect, the pass gone back to and the saved file,
// and leaves pictures of the screen in OUT_FOLDER.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace {

void TypeAndLeave(MainWindow& window, const char* field, const QString& text) {
  auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(field));
  QTest::mouseDClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  QTest::mouseClick(window.findChild<QTableView*>(QStringLiteral("DaonsTable"))->viewport(),
                    Qt::LeftButton);
}

void ScreenShot(const QString& folder, const char* name) {
  QApplication::processEvents();
  QTest::qWait(300);
  const QString command = QStringLiteral("import -window root '%1'")
                              .arg(QDir(folder).filePath(QString::fromLatin1(name)));
  if (std::system(command.toLocal8Bit().constData()) != 0) std::fprintf(stderr, "no screen shot\n");
}

// Drags the slider's handle to the pixel of position, as a mouse would.
void DragTo(QSlider* slider, int position) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->value();
  const QRect handle =
      slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
  const int span = slider->width() - handle.width();
  const int x = handle.width() / 2 + QStyle::sliderPositionFromValue(
                                         slider->minimum(), slider->maximum(), position, span);
  QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
  for (int step = 1; step <= 10; ++step) {
    const int along = handle.center().x() + (x - handle.center().x()) * step / 10;
    QMouseEvent move(QEvent::MouseMove, QPointF(along, handle.center().y()),
                     slider->mapToGlobal(QPointF(along, handle.center().y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTest::qWait(30);
  }
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, handle.center().y()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: history_walkthrough SCENE.kes2 OUT_FOLDER [late]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);
  const std::string saved = QDir(out).filePath(QStringLiteral("walkthrough.kes2")).toStdString();
  std::filesystem::copy_file(argv[1], saved, std::filesystem::copy_options::overwrite_existing);

  TempDir config;
  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window(scene, view, dialogs, QString::fromStdString(config.Path()));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.OpenScene(QString::fromStdString(saved));
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "the window is not active\n");

  int dtAfter = -1, a1After = -1;
  QTimer::singleShot(1500, &window, [&] {
    TypeAndLeave(window, "EditDT", QStringLiteral("0.0005"));
    dtAfter = scene.StepNumber;
  });
  QTimer::singleShot(3000, &window, [&] {
    TypeAndLeave(window, "EditA1", QStringLiteral("1.25"));
    a1After = scene.StepNumber;
  });
  QTimer::singleShot(4500, &window, [&] {
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Go")), Qt::LeftButton);
  });
  QEventLoop run;
  QObject::connect(&window, &MainWindow::RunEnded, &run, &QEventLoop::quit);
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Go")), Qt::LeftButton);
  run.exec();
  const int stoppedAt = scene.StepNumber;

  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "the window is not active\n");
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
  QTest::keyClick(focus, Qt::Key_F9);
  auto* history = window.findChild<HistoryWindow*>(QStringLiteral("HistoryWindow"));
  if (!history || !history->isVisible()) {
    std::fprintf(stderr, "F9 did not open the window \"History\"\n");
    return 1;
  }
  if (!QTest::qWaitForWindowExposed(history)) return 1;
  history->move(window.geometry().right() - history->width(), window.geometry().bottom() + 40);
  auto* slider = history->findChild<QSlider*>(QStringLiteral("HistorySlider"));
  const bool late = argc == 4 && QByteArray(argv[3]) == "late";
  DragTo(slider, late ? (a1After + stoppedAt) / 2 : (dtAfter + a1After) / 2);
  ScreenShot(out, "history-dragged.png");
  const int goneBackTo = slider->value();
  QTest::mouseClick(history->findChild<QPushButton*>(QStringLiteral("GoBackHere")), Qt::LeftButton);
  ScreenShot(out, "history-gone-back.png");
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "the window is not active\n");
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_S,
                  Qt::ControlModifier);
  QApplication::processEvents();

  std::printf("dt typed after pass %d, A1 after pass %d, stopped at pass %d\n", dtAfter, a1After,
              stoppedAt);
  std::printf("went back to pass %d (StepNumber %d, dt field %s, A1 field %s)\n", goneBackTo,
              scene.StepNumber,
              qPrintable(window.findChild<QLineEdit*>(QStringLiteral("EditDT"))->text()),
              qPrintable(window.findChild<QLineEdit*>(QStringLiteral("EditA1"))->text()));
  std::printf("saved %s\n", saved.c_str());
  return 0;
}
