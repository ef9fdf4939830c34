#pragma once
// The program's icon, drawn rather than shipped: taons of both groups on black.

#include <QIcon>

QIcon ProgramIcon();
