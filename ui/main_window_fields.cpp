// The parameter fields, the listing and the step number.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ui/listing_model.h"
#include "ui/main_window.h"
#include "ui/number_field.h"

namespace {

// EditDT, then EditA1..EditF1 and EditA2..EditF2: the order of Scene::StoredScalars.
std::array<QLineEdit*, 11> ParameterFields(const ControlPanel& panel) {
  std::array<QLineEdit*, 11> fields{};
  fields[0] = panel.EditDT;
  for (std::size_t i = 0; i < panel.Parameters.size(); ++i) fields[i + 1] = panel.Parameters[i];
  return fields;
}

}  // namespace

void MainWindow::ShowParameters() {
  const auto values = scene_.StoredScalars();
  const auto fields = ParameterFields(panel_);
  for (std::size_t i = 0; i < fields.size(); ++i) ShowNumber(fields[i], *values[i]);
}

// Reads dt (field 0) or a parameter (1..10) when the user edited its text since it was
// filled: reading back an untouched field would round the value to the digits it shows.
void MainWindow::ParameterFieldExit(int field) {
  QLineEdit* edit = ParameterFields(panel_)[static_cast<std::size_t>(field)];
  try {
    const std::optional<long double> value = EditedNumber(edit);
    if (!value) return;
    *scene_.StoredScalars()[static_cast<std::size_t>(field)] = *value;
    edit->setModified(false);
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

void MainWindow::DaonsTableDblClick() {
  listing_->SetListVelocities(!listing_->ListVelocities());
  FillListing();
}

// A new scene counts from 0. A step number of the old scene that a running loop holds
// back for its next frame is dropped, or a fault in the next pass would show it.
void MainWindow::ResetStepNumber() {
  scene_.StepNumber = 0;
  panel_.LTime->setText(QStringLiteral("0"));
  unshown_.stepNumber.reset();
}

void MainWindow::LTimeDblClick() {
  showTime_ = !showTime_;
}
