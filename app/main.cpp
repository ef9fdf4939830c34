// kestower2 [FILE]: the KesTower2 window, with the remembered scene or the one given.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "model/scene.h"
#include "ui/main_window.h"
#include "ui/taon_editor.h"
#include "ui/user_dialogs.h"
#include "ui/window_fonts.h"
#include "view/view_state.h"

namespace {

// Without a display the window system cannot start; say how to get one instead of failing
// deep inside it.
bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Reads the command line. Returns the exit status when there is nothing more to do: help
// or the version shown, or a bad command line reported.
std::optional<int> ReadCommandLine(QCommandLineParser& options, const QStringList& arguments) {
  options.setApplicationDescription(QStringLiteral(
      "Explores small 3-D systems of point particles (taons). Without FILE it opens the scene\n"
      "used last; with FILE it opens that scene file (*.kes2), as File > Open does."));
  const QCommandLineOption help = options.addHelpOption();
  const QCommandLineOption version = options.addVersionOption();
  options.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a scene file to open"),
                                QStringLiteral("[FILE]"));
  if (!options.parse(arguments)) {
    std::fprintf(stderr, "kestower2: %s (kestower2 --help)\n", qPrintable(options.errorText()));
    return 2;
  }
  if (options.isSet(help) || options.isSet(QStringLiteral("help-all"))) {
    std::printf("%s", qPrintable(options.helpText()));
    return 0;
  }
  if (options.isSet(version)) {
    std::printf("kestower2 %s\n", KES_VERSION);
    return 0;
  }
  if (options.positionalArguments().size() > 1) {
    std::fprintf(stderr, "kestower2: one scene file at most (kestower2 --help)\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  QCommandLineParser options;
  if (!DisplayAvailable()) {
    const QCoreApplication noWindows(argc, argv);
    if (const auto status = ReadCommandLine(options, QCoreApplication::arguments())) return *status;
    std::fprintf(stderr,
                 "kestower2: no display. Start it on a desktop, or under a virtual one:\n"
                 "  xvfb-run -s '-screen 0 1024x768x24' kestower2\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(ApplicationTitle);
  // Ties the window to its menu entry, whose icon desktops (Wayland ones above all) show.
  QGuiApplication::setDesktopFileName(QStringLiteral("kestower2"));
  if (const auto status = ReadCommandLine(options, QApplication::arguments())) return *status;
  RegisterFontSubstitutes();

  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window(scene, view, dialogs,
                    QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  TaonEditorDialog editDlg(scene, dialogs, window.StartFilePath(), &window);
  window.SetTaonEditor([&editDlg](Scope scope) { return editDlg.Run(scope); });
  window.show();
  // A scene given on the command line (a file manager opening it) replaces the remembered one.
  if (!options.positionalArguments().isEmpty())
    window.OpenScene(QFileInfo(options.positionalArguments().constFirst()).absoluteFilePath());
  return QApplication::exec();
}
