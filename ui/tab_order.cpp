/*
 * Links each neighbouring pair in turn; fewer than two controls change nothing.
 */
#include "ui/tab_order.h"

#include <QWidget>

void SetTabOrder(const std::vector<QWidget*>& controls) {
  for (std::size_t i = 1; i < controls.size(); ++i)
    QWidget::setTabOrder(controls[i - 1], controls[i]);
}
