// The stress driver's checks, run after every action and every pass.

#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>

#include "engine/time_step.h"
#include "model/commentary_file.h"
#include "tests/ui/window_stress.h"
#include "ui/lamp_shape.h"
#include "ui/main_controls.h"

namespace {

// Compares the first ten bytes of each value's storage rather than using ==, so a NaN matches a
// NaN with the same bits and 0.0 does not match -0.0; any bytes after the tenth are left out of
// the comparison.
bool Same(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// Drops the '&' mnemonic markers, so a button labelled "&Go" compares equal to "Go".
QString Caption(const QAbstractButton* button) {
  return button->text().remove(QLatin1Char('&'));
}

// Built once on first use and shared by every later call; the pattern is anchored at both ends, so
// a known message with extra text before or after it does not match.
const QRegularExpression& ProgramMessages() {
  static const QRegularExpression messages(
      QStringLiteral("^('.*' is not a valid (floating point|integer) value\\."
                     "|(File not found|Invalid filename|Too many open files|File access denied"
                     "|Read beyond end of file|Disk full|Invalid numeric input)\\."
                     "|I/O error \\d+\\."
                     "|.* is not a folder\\."
                     "|the folder .* does not exist\\."
                     "|(Invalid floating point operation|Floating point division by zero"
                     "|Floating point overflow)\\."
                     "|List index out of bounds \\(-?\\d+\\))$"),
      QRegularExpression::DotMatchesEverythingOption);
  // DotMatchesEverythingOption lets ".*" also cover a quoted input or a folder name that holds a
  // line break.
  return messages;
}

// Only the arithmetic faults pass: a conversion error such as "'abc' is not a valid floating point
// value." also contains "floating point" but starts with a quote, so it is not a fault.
bool IsFault(const QString& message) {
  return !message.startsWith(QLatin1Char('\'')) &&
         message.contains(QLatin1String("floating point"), Qt::CaseInsensitive);
}

// Packs a heap copy so the caller's const scene is never touched, then returns exactly
// SceneRecordSize bytes of the packed buffer for a byte-for-byte comparison with a file.
std::string SceneBytes(const Scene& scene) {
  auto copy = std::make_unique<Scene>(scene);
  PackSceneRecord(*copy, *copy);
  return std::string(reinterpret_cast<const char*>(&copy->SceneBuffer), SceneRecordSize);
}

}  // namespace

// After the first failure nothing more is checked, so only that first failure is reported.
// Messages and files are still checked once the window has closed; the later checks read its
// widgets and stop there.
void WindowStress::Check() {
  if (!failure_.isEmpty()) return;
  CheckAnswers();
  CheckMessages();
  CheckFiles();
  if (windowClosed_) return;
  CheckRunControl();
  CheckStepNumber();
  CheckCopies();
  CheckImageKeepsScene();
}

// A call posted now runs when the window next handles its events.
void WindowStress::CheckAnswers() {
  // Captured by reference; the flag is set only if the posted call runs inside processEvents
  // below.
  bool answered = false;
  QTimer::singleShot(0, this, [&answered] { answered = true; });
  QCoreApplication::processEvents();
  if (!answered) Fail(QStringLiteral("the window does not answer"));
}

void WindowStress::CheckMessages() {
  const ScriptedDialogs& d = f_.dialogs;
  // errorsChecked_ and the two counters below persist between calls, so each message is checked
  // and counted once, however many checks run after it appeared.
  for (; errorsChecked_ < d.errors.size(); ++errorsChecked_) {
    const QString& message = d.errors.at(errorsChecked_);
    // Every conversion error shares one counter key, whatever its quoted text, while every other
    // message is counted under its own text.
    ++errorsSeen_;
    ++counts_[QStringLiteral("error box: ") +
              (message.startsWith(QLatin1Char('\''))
                   ? QStringLiteral("a number that does not convert")
                   : message)];
    if (!ProgramMessages().match(message).hasMatch())
      Fail(QStringLiteral("an error box reads \"%1\"").arg(message));
    // A fault ends a pass between its integration and its copy.
    if (IsFault(message)) nextBehind_.fill(true);
  }
  // The only information and question texts allowed are these exact ones; any other text fails.
  for (; informationsChecked_ < d.informations.size(); ++informationsChecked_)
    if (d.informations.at(informationsChecked_) != QLatin1String("The start File not found."))
      Fail(QStringLiteral("a message reads \"%1\"").arg(d.informations.at(informationsChecked_)));
  for (; questionsChecked_ < d.questions.size(); ++questionsChecked_)
    if (d.questions.at(questionsChecked_) != QLatin1String("The text was changed. Save now?"))
      Fail(QStringLiteral("a question reads \"%1\"").arg(d.questions.at(questionsChecked_)));
}

// Whether a run goes on and the look of the run control agree.
void WindowStress::CheckRunControl() {
  // The run state must match one of two looks: running means Go reads "Stop", the lamps show Red
  // and Green, and both Show Images and the zero-velocity button are disabled; stopped means "Go",
  // Maroon and Lime, and Show Images enabled.
  const Scene& s = f_.scene;
  auto* go = Find<QPushButton>("Go");
  auto* null00 = Find<QToolButton>("Null00");
  const bool running = f_.window->Running();
  const bool looksRunning = Caption(go) == QLatin1String("Stop") &&
                            Find<LampShape>("ShapeRed")->Fill() == window_colors::Red &&
                            Find<LampShape>("ShapeLime")->Fill() == window_colors::Green &&
                            !Find<QMenu>("Images")->isEnabled() && !null00->isEnabled();
  // The stopped look leaves the zero-velocity button out; that button is checked on its own below,
  // and only in scene mode.
  const bool looksStopped = Caption(go) == QLatin1String("Go") &&
                            Find<LampShape>("ShapeRed")->Fill() == window_colors::Maroon &&
                            Find<LampShape>("ShapeLime")->Fill() == window_colors::Lime &&
                            Find<QMenu>("Images")->isEnabled();
  if (running ? !looksRunning : !looksStopped)
    Fail(QStringLiteral("Running is %1 but Go reads \"%2\", the lamps are %3 and %4, "
                        "Show Images is %5 and the zero-velocity button %6")
             .arg(running)
             .arg(Caption(go), Find<LampShape>("ShapeRed")->Fill().name(),
                  Find<LampShape>("ShapeLime")->Fill().name(),
                  Find<QMenu>("Images")->isEnabled() ? "enabled" : "disabled",
                  null00->isEnabled() ? "enabled" : "disabled"));
  // Applies only while stopped in scene mode; in image mode the button may be disabled.
  if (!running && !s.ImageMode && !null00->isEnabled())
    Fail(QStringLiteral("the zero-velocity button is disabled with a scene shown and stopped"));
  // Go must be enabled exactly when scene mode is on: enabled in scene mode, disabled in image
  // mode.
  if (go->isEnabled() == s.ImageMode)
    Fail(QStringLiteral("Go is %1 in %2 mode")
             .arg(go->isEnabled() ? "enabled" : "disabled", s.ImageMode ? "image" : "scene"));
  // The listing in the window and the one in the editor must each always have one row per taon
  // slot.
  for (const QAbstractItemModel* model :
       {Find<QTableView>("DaonsTable")->model(),
        f_.editor->findChild<QTableView*>(QStringLiteral("DaonsTable"))->model()})
    if (model->rowCount() != Scene::TaonCount)
      Fail(QStringLiteral("a listing has %1 rows").arg(model->rowCount()));
}

// Present taons: next-step and drawing copies equal their current values, unless an image
// is shown or a "Yes" or a fault left them behind. A slot found in line again is watched again.
void WindowStress::CheckCopies() {
  const Scene& s = f_.scene;
  // Slots are numbered from 1 to TaonCount, and the behind flags are indexed the same way.
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    if (!s.Present(k)) continue;
    const bool nextInLine = Same(s.Xn[k], s.X[k]) && Same(s.Yn[k], s.Y[k]) &&
                            Same(s.Zn[k], s.Z[k]) && Same(s.Uxn[k], s.Ux[k]) &&
                            Same(s.Uyn[k], s.Uy[k]) && Same(s.Uzn[k], s.Uz[k]);
    const bool drawInLine =
        Same(s.DrawX[k], s.X[k]) && Same(s.DrawY[k], s.Y[k]) && Same(s.DrawZ[k], s.Z[k]);
    // A taon out of line is allowed only while its flag says some earlier action left it behind.
    if (!nextInLine && !nextBehind_[k])
      Fail(QStringLiteral("taon %1: next-step values differ from the current ones").arg(k));
    // Drawing copies are not compared in image mode, and their flag is not cleared there either.
    if (!s.ImageMode && !drawInLine && !drawBehind_[k])
      Fail(QStringLiteral("taon %1: drawn elsewhere than it is").arg(k));
    // Once a taon's copy matches again its flag is cleared, so any later mismatch is reported.
    if (nextInLine) nextBehind_[k] = false;
    if (drawInLine && !s.ImageMode) drawBehind_[k] = false;
  }
}

// A pass counts one step on from the scene it found, moves the present taons of its range
// and brings their copies in line.
void WindowStress::AfterPass() {
  // beforePass_ must hold the scene as it was just before this pass began.
  if (!f_.window->Running()) Fail(QStringLiteral("a pass with no run going"));
  const Scene& s = f_.scene;
  const Scene& was = *beforePass_;
  if (s.StepNumber != was.StepNumber + 1)
    Fail(QStringLiteral("a pass from step %1 shows step %2").arg(was.StepNumber).arg(s.StepNumber));
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    // Slots that hold a taon before or after the pass are skipped; every other slot must keep all
    // twelve values bit for bit.
    if (s.Present(k) || was.Present(k)) continue;
    const bool kept =
        Same(s.X[k], was.X[k]) && Same(s.Y[k], was.Y[k]) && Same(s.Z[k], was.Z[k]) &&
        Same(s.Ux[k], was.Ux[k]) && Same(s.Uy[k], was.Uy[k]) && Same(s.Uz[k], was.Uz[k]) &&
        Same(s.Xn[k], was.Xn[k]) && Same(s.Yn[k], was.Yn[k]) && Same(s.Zn[k], was.Zn[k]) &&
        Same(s.Uxn[k], was.Uxn[k]) && Same(s.Uyn[k], was.Uyn[k]) && Same(s.Uzn[k], was.Uzn[k]);
    if (!kept) Fail(QStringLiteral("a pass changed slot %1, which holds no taon").arg(k));
  }
  // The pass brought the copies of every taon from the first moving one up to the last back in
  // line, so their flags are cleared before the full check runs.
  for (int k = FirstMovingTaon(f_.window->ReadEngineSettings()); k <= Scene::TaonCount; ++k)
    nextBehind_[k] = drawBehind_[k] = false;
  Check();
}

// Only New, Open, "Taons" and a new start set the count back; passes and all else leave it
// or add.
void WindowStress::CheckStepNumber() {
  const std::int32_t now = f_.scene.StepNumber;
  // doing_.back() names the action now running; with no action running none may lower the count.
  const QString action = doing_.empty() ? QString() : doing_.back();
  const bool mayReset = action == QLatin1String("Open") || action == QLatin1String("New") ||
                        action == QLatin1String("Taons") ||
                        action == QLatin1String("start the program again");
  // An equal or higher step number always passes. lastStepNumber_ is updated even after a drop, so
  // each drop is reported once.
  if (now < lastStepNumber_ && !mayReset)
    Fail(QStringLiteral("the step number fell from %1 to %2").arg(lastStepNumber_).arg(now));
  lastStepNumber_ = now;
}

// While an image is shown, the scene stays in memory as it was.
void WindowStress::CheckImageKeepsScene() {
  const Scene& s = f_.scene;
  // Leaving image mode drops the snapshot, so the next time an image is shown a fresh snapshot is
  // taken.
  if (!s.ImageMode) {
    imageSnapshotValid_ = false;
    return;
  }
  // The first check in image mode only takes the snapshot; the checks after it compare against
  // that snapshot. Actions that may change the scene on purpose clear imageSnapshotValid_ to start
  // over.
  if (!imageSnapshotValid_) {
    imageSnapshot_ = std::make_unique<Scene>(s);
    imageSnapshotValid_ = true;
    return;
  }
  const Scene& was = *imageSnapshot_;
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    // Compares presence, the current values and the Xn and Uxn copies only; the other copies and
    // the drawing positions are not compared.
    const bool kept =
        s.Exists[k] == was.Exists[k] && Same(s.X[k], was.X[k]) && Same(s.Y[k], was.Y[k]) &&
        Same(s.Z[k], was.Z[k]) && Same(s.Ux[k], was.Ux[k]) && Same(s.Uy[k], was.Uy[k]) &&
        Same(s.Uz[k], was.Uz[k]) && Same(s.Xn[k], was.Xn[k]) && Same(s.Uxn[k], was.Uxn[k]);
    if (!kept) Fail(QStringLiteral("taon %1 changed while an image was shown").arg(k));
  }
}

std::map<std::string, WindowStress::Fingerprint> WindowStress::Fingerprints() const {
  std::map<std::string, Fingerprint> prints;
  // Covers both the file pool folder and the config folder. Errors are stored in ignored, so a
  // folder that is missing or unreadable adds no entries instead of throwing.
  for (const std::string& folder : {pool_.Path(), f_.config.Path()}) {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      struct stat st {};
      // lstat describes a symbolic link itself rather than its target; an entry that vanished
      // during the walk is skipped.
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      // The modification time becomes nanoseconds: 5 s and 20 ns give 5000000020. A file counts as
      // changed if its inode, size or time differs.
      prints[it->path().string()] = {st.st_ino, static_cast<std::uint64_t>(st.st_size),
                                     st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
  }
  return prints;
}

// A file the program wrote holds the scene, the commentary or the start file's name as
// they are now. A scene saved during a run may be that of the pass before: the pass that
// followed the save ran as the window handled its events, in this check.
bool WindowStress::HoldsCurrentContent(const std::string& path) const {
  // The file is accepted if it matches any of these, tried in order: the current scene, the scene
  // before the pass, the start file's stored name, and the commentary as text.
  const std::string bytes = ReadBytes(path);
  if (bytes.size() == SceneRecordSize && bytes == SceneBytes(f_.scene)) return true;
  if (bytes.size() == SceneRecordSize && beforePass_ && bytes == SceneBytes(*beforePass_))
    return true;
  // The start file is compared only with LastFileName, even if it happens to be the size of a
  // scene record.
  if (path == f_.StartFile()) return bytes == f_.scene.LastFileName;
  CommentaryText text;
  // A file that cannot be read as commentary cannot match the memo.
  if (ReadCommentary(path, text) != 0) return false;
  QStringList lines;
  for (const std::string& line : text.lines) lines << QString::fromStdString(line);
  QString memo =
      f_.window->findChild<QPlainTextEdit*>(QStringLiteral("Comment"))->document()->toRawText();
  // toRawText separates paragraphs with U+2029; replacing it with '\n' makes the memo comparable
  // to the file's lines joined by '\n'.
  memo.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return lines.join(QLatin1Char('\n')) == memo;
}

void WindowStress::CheckFiles() {
  const auto now = Fingerprints();
  for (const auto& [path, print] : now) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Temporary files with this name are only allowed to exist during a write; one still present
    // at a check was left behind.
    if (name.starts_with(".kes2-") && name.ends_with(".tmp"))
      Fail(QStringLiteral("a temporary file is left: %1").arg(QString::fromStdString(path)));
    const auto was = files_.find(path);
    // A path counts as unchanged only if it was seen before with the same fingerprint; any path
    // the test itself changed is skipped.
    if ((was != files_.end() && was->second == print) || changedByTest_.count(path)) continue;
    // While faultArmed_ is set, any new or changed path is a failure, directories included.
    if (faultArmed_)
      Fail(QStringLiteral("%1 changed although every write failed")
               .arg(QString::fromStdString(path)));
    else if (!std::filesystem::is_directory(path) && !HoldsCurrentContent(path))
      Fail(QStringLiteral("%1 holds neither the scene, the commentary nor the start file's name")
               .arg(QString::fromStdString(path)));
  }
  for (const auto& [path, print] : files_)
    if (!now.count(path) && !changedByTest_.count(path))
      Fail(QStringLiteral("%1 vanished").arg(QString::fromStdString(path)));
  // The next check compares against this state, so each change is reported only once.
  files_ = now;
}
