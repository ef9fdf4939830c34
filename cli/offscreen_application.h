#pragma once
// The application kes2's drawing commands need for text, on the off-screen platform,
// which needs no display.

#include <QGuiApplication>
#include <memory>

std::unique_ptr<QGuiApplication> StartOffscreenApplication();
