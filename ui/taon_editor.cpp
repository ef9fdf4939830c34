// The taon editor: construction, showing, the taon fields and the table.

#include "ui/taon_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "model/user_error.h"
#include "ui/editor_table.h"
#include "ui/error_text.h"
#include "ui/handled_connection.h"
#include "ui/listing_model.h"
#include "ui/number_field.h"
#include "ui/number_key_filter.h"
#include "ui/screen_fit.h"
#include "ui/user_dialogs.h"
#include "ui/window_fonts.h"

// Builds the page of controls at the designed size inside a frameless scroll area; showEvent later
// shrinks the dialog to fit the screen when needed.
TaonEditorDialog::TaonEditorDialog(Scene& scene, UserDialogs& dialogs, const QString& startFilePath,
                                   QWidget* parent, WriteFaults writeFaults)
    : QDialog(parent),
      scene_(scene),
      dialogs_(dialogs),
      startFile_(startFilePath.toStdString()),
      writeFaults_(std::move(writeFaults)) {
  setObjectName(QStringLiteral("EditDlg"));
  setWindowTitle(QStringLiteral(" Editing of gravon's or taon's values"));
  setFont(SansFont(8));
  // The controls lie on a page of the designed size; on a screen too small for it the
  // editor scrolls the page.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EditorPage"));
  page->setFixedSize(EditorClientWidth, EditorClientHeight);
  // The listing model exists before the controls because BuildEditorControls takes it for the
  // table.
  table_ = new ListingModel(scene_, &LocaleDecimalSeparator, this);
  controls_ = BuildEditorControls(page, table_);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("EditorScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the keyboard goes to the fields, as before
  scroll->setWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  setFixedSize(EditorClientWidth, EditorClientHeight);
  // The parameter field set wraps fields that BuildEditorControls made, and ConnectControls needs
  // all of them, so both come last.
  parameterFields_ = ParameterFieldSet(controls_.EditDT, controls_.Parameters);
  ConnectControls();
}

// The focus leaves the fields as they are destroyed, after this part of the dialog is gone.
TaonEditorDialog::~TaonEditorDialog() {
  // Without this, each focus change while the fields are destroyed would call ChooseDefaultButton
  // on controls that are going away.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

bool TaonEditorDialog::Run(Scope scope) {
  scope_ = scope;
  // exec runs its own event loop until the dialog closes; only an accepted close counts as OK.
  return exec() == QDialog::Accepted;
}

bool TaonEditorDialog::EditorShowsVelocities() const {
  return table_->ListVelocities();
}

void TaonEditorDialog::ConnectControls() {
  auto on = [this](QPushButton* button, auto work) {
    ConnectHandled(this, button, &QPushButton::clicked, work);
  };
  on(controls_.Submit, &TaonEditorDialog::SubmitClick);
  on(controls_.OKBtn, &TaonEditorDialog::OKBtnClick);
  on(controls_.Saveas, &TaonEditorDialog::SaveasClick);
  // Cancel alone connects straight to reject, without going through ConnectHandled.
  connect(controls_.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  for (int n = 1; n <= CalculatorCount; ++n) {
    const DistanceCalculator& c = controls_.Calculators[static_cast<std::size_t>(n - 1)];
    // n is captured by value, so each calculator's buttons act on their own calculator,
    // 1..CalculatorCount.
    on(c.Calculate, [this, n] { CalculateClick(n); });
    on(c.Reset, [this, n] { ResetClick(n); });
  }

  // A move of the selection, by mouse or keys, and a click on the current cell alike
  // load the selected taon.
  EditorTable* table = controls_.DaonsTable;
  connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { DaonsTableClick(); });
  // clicked also fires on a cell that is already current, which currentChanged does not report.
  connect(table, &QAbstractItemView::clicked, this, [this] { DaonsTableClick(); });
  // Double-clicks on the cells and on both headers reach eventFilter, which switches the table
  // between positions and velocities.
  for (QWidget* area : {table->viewport(), table->horizontalHeader()->viewport(),
                        table->verticalHeader()->viewport()})
    area->installEventFilter(this);

  auto* numberKeys = new NumberKeyFilter(this);
  controls_.EditDT->installEventFilter(numberKeys);
  // EditA1..EditD1 filter keys; EditF1 and the fields of group 2 take any text.
  for (std::size_t i = 0; i < 4; ++i) controls_.Parameters[i]->installEventFilter(numberKeys);
  // The six taon fields (position and velocity) filter keys too.
  for (QLineEdit* field : controls_.TaonFields) field->installEventFilter(numberKeys);

  // OK is the default until the focus moves; ChooseDefaultButton then follows the focus.
  controls_.OKBtn->setDefault(true);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { ChooseDefaultButton(now); });
}

void TaonEditorDialog::ChooseDefaultButton(QWidget* focus) {
  // Focus outside this dialog, on a button, or on nothing leaves the default as it is. Otherwise,
  // focus in a calculator's Second field makes its Calculate the default, a taon field or DaoTrue
  // makes Submit the default, and any other control makes OK the default.
  if (!focus || focus->window() != this || qobject_cast<QPushButton*>(focus)) return;
  QPushButton* target = controls_.OKBtn;
  for (QWidget* field : controls_.TaonFields)
    if (focus == field) target = controls_.Submit;
  if (focus == controls_.DaoTrue) target = controls_.Submit;
  for (const DistanceCalculator& c : controls_.Calculators)
    if (focus == c.First || focus == c.Second || focus == c.Result) target = c.Calculate;
  target->setDefault(true);
}

void TaonEditorDialog::showEvent(QShowEvent* event) {
  // Opened by New: as large as designed where the screen has room, centred on it. Shown
  // again by the platform (restored): in place.
  if (!event->spontaneous()) {
    setFixedSize(SizeOnScreen(this, QSize(EditorClientWidth, EditorClientHeight)));
    CentreOnScreen(this);
  }
  // Every show, whether by New or by the platform, reloads the fields from the scene, through
  // Handle so that a failure is shown in an error box.
  Handle([this] { ReloadFromState(); });
  QDialog::showEvent(event);
}

void TaonEditorDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Only the step from minimised to not minimised reloads; maximising, or restoring from
    // maximised, does not.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
      Handle([this] { ReloadFromState(); });
  }
  QDialog::changeEvent(event);
}

bool TaonEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  // Every double-click on a watched area switches the view, and the event is then handed on to
  // QDialog::eventFilter.
  if (event->type() == QEvent::MouseButtonDblClick) SwitchListedValues();
  return QDialog::eventFilter(watched, event);
}

void TaonEditorDialog::ReloadFromState() {
  controls_.EditFileName->setText(QString::fromStdString(scene_.CurrentFileName));
  // Shows the beginning of a long file name.
  controls_.EditFileName->setCursorPosition(0);
  LoadSelectedTaon();
  parameterFields_.Show(scene_);
  FillEditorTable();
}

void TaonEditorDialog::LoadSelectedTaon() {
  const int r = controls_.DaonsTable->CurrentRow();
  shownTaon_ = r;
  controls_.NumberOfTaon->setText(QString::number(r));
  const std::array<long double, 6> values = {scene_.X[r],  scene_.Y[r],  scene_.Z[r],
                                             scene_.Ux[r], scene_.Uy[r], scene_.Uz[r]};
  // TaonFields hold x, y, z and then u(x), u(y), u(z), in the order of values.
  for (std::size_t i = 0; i < values.size(); ++i) ShowNumber(controls_.TaonFields[i], values[i]);
  controls_.DaoTrue->setChecked(scene_.Present(r));
}

void TaonEditorDialog::FillEditorTable() {
  QString corner;
  // Velocities put Velo in the corner; positions name the taons by the scope Run was last given,
  // so Scope::Taoscope gives Taons.
  if (table_->ListVelocities())
    corner = QStringLiteral("Velo");
  else
    corner = scope_ == Scope::Taoscope ? QStringLiteral("Taons") : QStringLiteral("Gravons");
  controls_.DaonsTable->SetCornerText(corner);
  table_->FillListing();
}

void TaonEditorDialog::DaonsTableClick() {
  LoadSelectedTaon();
  FillEditorTable();
}

void TaonEditorDialog::SwitchListedValues() {
  // Each call flips the view, so two double-clicks return the table to where it began.
  table_->SetListVelocities(!table_->ListVelocities());
  FillEditorTable();
}

void TaonEditorDialog::Handle(const std::function<void()>& handler) {
  try {
    // Any std::exception is caught here, not only a user error, and its text comes from
    // ErrorBoxText.
    handler();
  } catch (const std::exception& error) {
    // After OK has closed the editor, its owner shows what went wrong.
    QWidget* parent = isVisible() ? this : parentWidget();
    dialogs_.ShowError(parent, ErrorBoxText(error));
  }
}
