// The parameter fields, the listing and the step number.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ui/listing_model.h"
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

void MainWindow::FillListing() {
  listing_->FillListing();
}

// Rows out of sight show the values when they are scrolled into view.
void MainWindow::ShowVisibleListingRows() {
  const QTableView* table = bottom_.DaonsTable;
  const int first = table->rowAt(0);
  if (first < 0) return;
  const int last = table->rowAt(table->viewport()->height() - 1);
  listing_->ShowRows(first, last < 0 ? Scene::TaonCount - 1 : last);
}

void MainWindow::SwitchListedValues() {
  listing_->SetListVelocities(!listing_->ListVelocities());
  FillListing();
}

void MainWindow::SwitchStepNumberShown() {
  showTime_ = !showTime_;
}
