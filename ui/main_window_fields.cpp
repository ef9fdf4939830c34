// The parameter fields and the step number.

#include "ui/main_window.h"

void MainWindow::ShowParameters() {
  parameterFields_.Show(scene_);
}

// Reads dt (field 0) or a parameter (1..10) when the user edited its text since it was
// filled: reading back an untouched field would round the value to the digits it shows.
void MainWindow::ParameterFieldExit(std::size_t field) {
  try {
    ParameterFieldSet::Values values;
    values[field] = parameterFields_.Edited(field);
    parameterFields_.Store(values, scene_);
  } catch (const std::exception& error) {
    ReportErrorLater(error);
  }
}

void MainWindow::SwitchStepNumberShown() {
  showTime_ = !showTime_;
}
