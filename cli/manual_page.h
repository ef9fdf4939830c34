#pragma once
// The manual page kes2(1), in roff, made from the same command table as the help, so
// that the two never disagree.

#include <string>

std::string ManualPage();
