// Takes pictures of the window for a person to look at: the spiral at startup, a running
// scene, the help pages, the about box, the taon editor (alone and on the whole screen), the
// "0" button after it saved, and a run archive opened. Not a test: run it under a display, e.g.
//   xvfb-run -s '-screen 0 1024x768x24' build/tests/ui/window_screenshots OUT_FOLDER
// and, for a small screen at a large scale,
//   QT_SCALE_FACTOR=2 xvfb-run -s '-screen 0 1280x1024x24' build/tests/ui/window_screenshots OUT

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <memory>

#include "engine/time_step.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "run_archive/archive_writer.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"
#include "ui/about_box.h"
#include "ui/help_window.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "ui/taon_editor.h"
#include "ui/user_dialogs.h"
#include "ui/window_fonts.h"

namespace {

void Save(QWidget* widget, const QString& folder, const char* name) {
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  widget->grab().save(path);
  std::printf("%s\n", path.toLocal8Bit().constData());
}

void Spiral(const QString& out) {
  TempDir config;
  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window(scene, view, dialogs, QString::fromStdString(config.Path()));
  window.show();
  Save(&window, out, "startup-spiral.png");
  for (const char* page : {"HelpUK", "HlpKesRu", "HlpKesPl"}) {
    auto* help = window.findChild<HelpWindow*>();
    help->ShowPage(QString::fromLatin1(page));
    Save(help, out, (std::string("help-") + page + ".png").c_str());
  }
  auto* about = window.findChild<AboutBox*>();
  about->show();
  Save(about, out, "about.png");
}

void Running(const QString& out) {
  TempDir config;
  const std::string sceneFile = config.File("ball.kes2");
  Scene stored = RandomScene(7, 40, true);
  WriteSceneFile(stored, stored, sceneFile);
  WriteStartFile(config.File("Start.zel2"), sceneFile);

  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window(scene, view, dialogs, QString::fromStdString(config.Path()));
  window.show();
  auto* go = window.findChild<QPushButton*>(QStringLiteral("Go"));
  QObject::connect(&window, &MainWindow::PassShown, &window, [&] {
    if (scene.StepNumber == 200) {
      Save(&window, out, "running-scene.png");
      go->click();
    }
  });
  QEventLoop run;
  QObject::connect(&window, &MainWindow::RunEnded, &run, &QEventLoop::quit);
  go->click();
  run.exec();
  Save(&window, out, "stopped-scene.png");
}

// A scene of 12 taons in the folder, remembered in its start file.
void RememberBall(const TempDir& config) {
  const std::string sceneFile = config.File("ball.kes2");
  WriteSceneCopy(RandomScene(7, 12), sceneFile);
  WriteStartFile(config.File("Start.zel2"), sceneFile);
}

// The window over the ball remembered in a fresh folder, with the real dialogs.
struct BallWindow {
  TempDir config;
  bool remembered = (RememberBall(config), true);  // before the window starts
  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window{scene, view, dialogs, QString::fromStdString(config.Path())};
};

// The whole screen, where the window lies.
void SaveScreen(QWidget* widget, const QString& folder, const char* name) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  widget->screen()->grabWindow(0).save(path);
  std::printf("%s\n", path.toLocal8Bit().constData());
}

// Answers every save dialog with one name; shows nothing.
class SavingDialogs : public QtUserDialogs {
 public:
  explicit SavingDialogs(std::string name) : name_(std::move(name)) {}
  std::optional<QString> ChooseSceneToSave(QWidget*) override {
    return QString::fromStdString(name_);
  }

 private:
  std::string name_;
};

// The control panel after "0" saved the scene: the button's caption, enlarged four times.
void ZeroButton(const QString& out) {
  TempDir config;
  RememberBall(config);
  Scene scene;
  ViewState view;
  SavingDialogs dialogs(config.File("still.kes2"));
  MainWindow window(scene, view, dialogs, QString::fromStdString(config.Path()));
  window.show();
  auto* zero = window.findChild<QToolButton*>(QStringLiteral("Null00"));
  zero->click();
  QApplication::processEvents();
  const QRect around(zero->mapTo(&window, QPoint(-60, -30)), QSize(150, 90));
  const QPixmap part = window.grab(around);
  const QString path = QDir(out).filePath(QStringLiteral("zero-button.png"));
  part.scaled(part.size() * 4).save(path);
  std::printf("%s\n", path.toLocal8Bit().constData());
}

// The editor over a scene, with taon 2 selected and calculator 1 measuring from 1 to 2.
void Editor(const QString& out) {
  BallWindow ball;
  MainWindow& window = ball.window;
  TaonEditorDialog editor(ball.scene, ball.dialogs, window.StartFilePath(), &window);
  window.show();
  editor.show();
  auto* table = editor.findChild<QTableView*>(QStringLiteral("DaonsTable"));
  table->setCurrentIndex(table->model()->index(1, 0));
  editor.findChild<QLineEdit*>(QStringLiteral("EditCal1First"))->setText(QStringLiteral("1"));
  editor.findChild<QLineEdit*>(QStringLiteral("EditCal1Second"))->setText(QStringLiteral("2"));
  editor.findChild<QPushButton*>(QStringLiteral("Calculate1"))->click();
  Save(&editor, out, "taon-editor.png");
  SaveScreen(&editor, out, "screen-editor.png");
  editor.hide();
}

// A run archive of the ball's first 300 passes opened with Open: the main window at its
// last pass, and the history window over its passes; then the screen with both.
void ArchiveOpened(const QString& out) {
  BallWindow shown;
  MainWindow& window = shown.window;
  window.show();
  const std::string archive = shown.config.File("ball.kesrun");
  {
    auto ball = std::make_unique<Scene>(shown.scene);
    ArchiveWriter writer(archive, *ball, EngineSettings{});
    for (int pass = 1; pass <= 300; ++pass) {
      StepScene(*ball, *ball, EngineSettings{});
      ++ball->StepNumber;
      writer.AfterPass(*ball, *ball);
    }
    writer.Close(*ball, *ball);
  }
  window.OpenScene(QString::fromStdString(archive));
  Save(&window, out, "archive-opened.png");
  auto* history = window.findChild<HistoryWindow*>(QStringLiteral("HistoryWindow"));
  Save(history, out, "archive-history.png");
  SaveScreen(&window, out, "screen-archive.png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ApplicationTitle);
  RegisterFontSubstitutes();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  Spiral(out);
  Running(out);
  Editor(out);
  ZeroButton(out);
  ArchiveOpened(out);
  return 0;
}
