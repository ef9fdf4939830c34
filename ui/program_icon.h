#pragma once
// The program's icon, the same picture the desktop shows for it: taons of both groups as
// coloured points in a turning view, on black.

#include <QIcon>

QIcon ProgramIcon();
