#include "ui/commentary_memo.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>

#include "model/commentary_file.h"
#include "model/io_error.h"
#include "model/user_error.h"
#include "ui/user_dialogs.h"

namespace {

// The memo's text exactly as it holds it. toPlainText would turn a no-break space into
// a space, damaging a commentary that holds one.
QString MemoText(const QPlainTextEdit* memo) {
  QString text = memo->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// The memo's text as lines: each line break ends one line and starts the next, so that
// lines shown as MemoText come back as the same lines.
std::vector<std::string> MemoLines(const QString& text) {
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& part : text.split(QLatin1Char('\n'))) lines.push_back(part.toStdString());
  return lines;
}

QString MemoText(const std::vector<std::string>& lines) {
  QStringList parts;
  for (const std::string& line : lines) parts << QString::fromStdString(line);
  return parts.join(QLatin1Char('\n'));
}

// Whether the file already holds this text, in whatever line ends and encoding.
bool CommentaryHolds(const std::string& fileName, const QString& text) {
  CommentaryText held;
  try {
    if (ReadCommentary(fileName, held) != 0) return false;
  } catch (const InOutError&) {
    return false;  // the write that follows reports the problem
  }
  return MemoText(held.lines) == text;
}

}  // namespace

CommentaryMemo::CommentaryMemo(QPlainTextEdit* memo, Scene& scene, UserDialogs& dialogs,
                               QWidget* window, CommentaryHooks hooks, WriteFaults writeFaults)
    : memo_(memo),
      scene_(&scene),
      dialogs_(&dialogs),
      window_(window),
      hooks_(std::move(hooks)),
      writeFaults_(std::move(writeFaults)) {}

void CommentaryMemo::Load(const std::string& sceneFileName) {
  CommentaryText loaded;
  if (ReadCommentary(CommentaryFileName(sceneFileName), loaded) != 0) return;
  encoding_ = loaded.encoding;
  const QString text = MemoText(loaded.lines);
  // Loading the text the memo already shows is no change.
  if (text != MemoText(memo_)) memo_->setPlainText(text);
}

void CommentaryMemo::Left() {
  if (!changed_) return;
  changed_ = false;
  // The question waits until the focus has moved on.
  QTimer::singleShot(0, memo_, [this] {
    hooks_.Handle([this] {
      if (!dialogs_->AskYesNo(window_, QStringLiteral("The text was changed. Save now?"))) return;
      Save();
    });
  });
}

// The commentary goes beside the file Save writes; a scene without one is first saved
// under a name the user chooses, as Save does then. A file that already holds the text is
// left as it is, so that a commentary nobody edited is never rewritten. Text that came
// from a file goes back in that file's encoding. When nothing is written the text is still
// unsaved: the question comes again at the next exit.
void CommentaryMemo::Save() {
  try {
    if (!scene_->ImageMode && scene_->CurrentFileName.empty()) hooks_.SaveSceneAs();
    if (!scene_->ImageMode && scene_->CurrentFileName.empty()) {
      changed_ = true;  // no name chosen
      return;
    }
    const std::string fileName = CommentaryFileName(scene_->CurrentFileName);
    const QString text = MemoText(memo_);
    if (CommentaryHolds(fileName, text)) return;
    WriteCommentary(fileName, CommentaryText{MemoLines(text), encoding_}, writeFaults_);
  } catch (const UserError&) {
    changed_ = true;
    throw;
  }
}

// An edited commentary is not lost when the program ends or the memo goes to another scene
// (Open, New, "Taons"): the question of leaving the memo comes first, with Cancel to stay.
// False when the command is not to go on: Cancel, or Yes and the commentary could not be
// written (the error box says why). After No the text stays in the memo as an unedited one.
bool CommentaryMemo::MayLeave() {
  if (!changed_) return true;
  const std::string fileName = CommentaryFileName(scene_->CurrentFileName);
  if (!scene_->CurrentFileName.empty() && CommentaryHolds(fileName, MemoText(memo_)))
    return true;  // nothing to lose
  const UserDialogs::Answer answer =
      dialogs_->AskYesNoCancel(window_, QStringLiteral("The text was changed. Save now?"));
  if (answer == UserDialogs::Answer::Cancel) return false;
  changed_ = false;
  if (answer == UserDialogs::Answer::No) return true;
  hooks_.Handle([this] { Save(); });
  return !changed_;
}
