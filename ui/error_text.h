#pragma once
// The text of an error box for an error that ended a command.

#include <QString>
#include <exception>

// The error's message with a full stop where one belongs. A write that failed for want of
// its folder names that folder ("the folder /a/d does not exist."), as the command line does.
QString ErrorBoxText(const std::exception& error);
