#include "render/offscreen_application.h"

#include <cstdio>
#include <string>

namespace {

std::string& ProgramName() {
  static std::string name;
  return name;
}

}  // namespace

std::unique_ptr<QGuiApplication> StartOffscreenApplication(const char* program) {
  ProgramName() = program;
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), qPrintable(text));
  });
  // Qt keeps argc and argv for the application's life, and takes the platform out of them.
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static int argc;
  static char* argv[4];
  argc = 3;
  argv[0] = ProgramName().data();
  argv[1] = platformOption;
  argv[2] = platform;
  argv[3] = nullptr;
  return std::make_unique<QGuiApplication>(argc, argv);
}
