#pragma once
// The order in which Tab visits a window's controls.

#include <vector>

class QWidget;

// Tab visits the controls in the given order, Shift+Tab the other way round, and from the
// last one Tab goes back to the first.
void SetTabOrder(const std::vector<QWidget*>& controls);
