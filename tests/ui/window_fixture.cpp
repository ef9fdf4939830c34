/*
 * Supplies scripted dialog answers and a fixture that builds the main window and its taon editor
 * over the fixture's own scene, view and dialogs, so tests can read them directly. ScriptedDialogs
 * takes one queued answer per call, counts each file dialog and records each question. Start
 * installs a write-fault hook that consults writeFaults at every step, so tests may set it later.
 * InEditor, RunUntil and WaitForRunEnd drive the modal editor and running passes through the event
 * loop. WorkOnShow holds back work until a shown dialog's modal loop is processing events.
 */
#include "tests/ui/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <utility>

#include "model/scene_file.h"
#include "model/start_file.h"
#include "tests/support/scene_builders.h"

std::optional<QString> ScriptedDialogs::ChooseSceneToOpen(QWidget*) {
  ++openAsked;
  // An empty queue cancels without consuming anything.
  if (openAnswers.empty()) return std::nullopt;
  const QString answer = openAnswers.front();
  openAnswers.pop_front();
  // A queued empty string cancels but still uses up its entry, and onChosen runs only when a real
  // name is returned.
  if (answer.isEmpty()) return std::nullopt;
  if (onChosen) onChosen(answer);
  return answer;
}

std::optional<QString> ScriptedDialogs::ChooseSceneToSave(QWidget*) {
  ++saveAsked;
  if (saveAnswers.empty()) return std::nullopt;
  const QString answer = saveAnswers.front();
  saveAnswers.pop_front();
  if (answer.isEmpty()) return std::nullopt;
  if (onChosen) onChosen(answer);
  return answer;
}

std::optional<QString> ScriptedDialogs::ChooseRunToSave(QWidget* parent) {
  ++runSaveAsked;
  // Draws from saveAnswers as a scene save would; the decrement undoes that call's count, so
  // saveAsked counts only scene saves and runSaveAsked counts these.
  const std::optional<QString> answer = ChooseSceneToSave(parent);
  --saveAsked;
  return answer;
}

bool ScriptedDialogs::AskYesNo(QWidget*, const QString& question) {
  questions << question;
  if (yesNoAnswers.empty()) return false;
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

UserDialogs::Answer ScriptedDialogs::AskYesNoCancel(QWidget*, const QString& question) {
  questions << question;
  // Unlike AskYesNo, whose empty queue answers No, an empty queue here answers Cancel.
  if (endAnswers.empty()) return Answer::Cancel;
  const Answer answer = endAnswers.front();
  endAnswers.pop_front();
  return answer;
}

WindowFixture::WindowFixture() = default;
WindowFixture::~WindowFixture() = default;

void WindowFixture::Remember(const std::string& sceneFile) const {
  WriteStartFile(StartFile(), sceneFile);
}

MainWindow& WindowFixture::Start() {
  // The lambda reads writeFaults when each step runs rather than copying it now, so faults set
  // after Start still apply; with none set every step gets 0 and does not fail.
  const WriteFaults faults = [this](WriteStep step) { return writeFaults ? writeFaults(step) : 0; };
  window = std::make_unique<MainWindow>(scene, view, dialogs, QString::fromStdString(config.Path()),
                                        nullptr, faults);
  editor = std::make_unique<TaonEditorDialog>(scene, dialogs, window->StartFilePath(), window.get(),
                                              faults);
  window->SetTaonEditor([this](Scope scope) { return editor->Run(scope); });
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) qWarning("window not active");
  QApplication::processEvents();
  return *window;
}

MainWindow& WindowFixture::StartWithScene(const Scene& stored, const std::string& fileName) {
  const std::string file = File(fileName);
  WriteSceneCopy(stored, file);
  Remember(file);
  return Start();
}

namespace {

// Runs the work once the dialog it watches has been shown and its modal loop runs; then
// goes.
class WorkOnShow : public QObject {
 public:
  WorkOnShow(QWidget* dialog, std::function<void()> work)
      : QObject(dialog), work_(std::move(work)) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && work_) {
      // Removing the filter first keeps a later Show from scheduling the work again.
      watched->removeEventFilter(this);
      // A zero-delay timer fires only once the dialog's exec loop is handling events, so the work
      // runs inside the modal loop; exchange empties work_ before calling it.
      QTimer::singleShot(0, this, [this] {
        std::exchange(work_, nullptr)();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void WhenShown(QWidget* dialog, std::function<void()> work) {
  new WorkOnShow(dialog, std::move(work));
}

bool WindowFixture::InEditor(const std::function<void()>& work, bool byKey) {
  editorLeftOpen_ = false;
  WhenShown(editor.get(), [this, work] {
    editor->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == editor.get(); }))
      qWarning("editor not active");
    work();
    if (editor->isVisible()) {
      editorLeftOpen_ = true;
      // Rejecting ends the modal loop, which lets the Trigger or key click below return.
      editor->reject();
    }
  });
  // Preset so that a result left unset by a closed or unopened editor reads as not accepted.
  editor->setResult(QDialog::Rejected);
  if (byKey)
    QTest::keyClick(window.get(), Qt::Key_F2);
  else
    Trigger("New1");
  return editor->result() == QDialog::Accepted;
}

void WindowFixture::Click(const char* name) {
  auto* widget = Find<QWidget>(name);
  QTest::mouseClick(widget, Qt::LeftButton);
}

void WindowFixture::RunUntil(int stopAt) {
  auto* go = Find<QPushButton>("Go");
  QMetaObject::Connection stopper =
      QObject::connect(window.get(), &MainWindow::PassShown, window.get(), [this, go, stopAt] {
        // Clicking Go during a run stops it in that pass; with stopAt 100 the run ends once pass
        // 100 has been shown.
        if (scene.StepNumber == stopAt) go->click();
      });
  go->click();
  WaitForRunEnd();
  // Disconnected so that later runs are not stopped at the same pass.
  QObject::disconnect(stopper);
}

bool WindowFixture::WaitForRunEnd(int timeoutMs) {
  if (!window->Running()) return true;
  QEventLoop loop;
  QObject::connect(window.get(), &MainWindow::RunEnded, &loop, &QEventLoop::quit);
  // The timeout bounds the wait; the returned value then tells whether the run actually ended.
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return !window->Running();
}

void WindowFixture::Trigger(const char* actionName) {
  window->findChild<QAction*>(QString::fromLatin1(actionName))->trigger();
}

void WindowFixture::TypeAndLeave(const char* fieldName, const QString& text) {
  auto* field = Find<QLineEdit>(fieldName);
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  // Selecting all and deleting clears the old text, so the typed text replaces it.
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
  LeaveField();
}

void WindowFixture::LeaveField() {
  // Moving focus elsewhere makes the field lose focus as a user leaving it would.
  Find<QWidget>("DaonsTable")->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();  // error boxes wait for the focus change to complete
}

int CountPixels(const QImage& image, const QColor& color) {
  int count = 0;
  const QRgb wanted = color.rgb();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) == (wanted | 0xFF000000u)) ++count;
  return count;
}
