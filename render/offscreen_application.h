#pragma once
// The application text needs, on the off-screen platform, which needs no display: kes2's
// drawing commands and the Python module's pictures and movies.

#include <QGuiApplication>
#include <memory>

// Starts it whatever QT_QPA_PLATFORM names (a platform that cannot start would abort the
// process), through the -platform argument, so that the environment stays as it was. Qt's
// warnings go to standard error after "program: ", without the platform's notes about its
// runtime folder, which say nothing to the user.
std::unique_ptr<QGuiApplication> StartOffscreenApplication(const char* program);
