#include "cli/offscreen_application.h"

#include <cstdio>

std::unique_ptr<QGuiApplication> StartOffscreenApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kes2";
  static char* argv[] = {name, nullptr};
  // The platform's notes about its runtime folder say nothing to a kes2 user.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "kes2: %s\n", qPrintable(text));
  });
  return std::make_unique<QGuiApplication>(argc, argv);
}
