// kestower2: the KesTower2 window.

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "kestower2: no display. Start it on a desktop, or under a virtual one:\n"
                 "  xvfb-run -s '-screen 0 1024x768x24' kestower2\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(ApplicationTitle);
  RegisterFontSubstitutes();

  Scene scene;
  ViewState view;
  QtUserDialogs dialogs;
  MainWindow window(scene, view, dialogs,
                    QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  TEditDlg editDlg(scene, dialogs, window.StartFilePath(), &window);
  window.SetTaonEditor([&editDlg](Scope scope) { return editDlg.Run(scope); });
  window.show();
  return QApplication::exec();
}
