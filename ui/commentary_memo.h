#pragma once
// The commentary of the scene in the memo of the Commentary tab: loaded beside the scene
// file, and saved there when the user leaves the edited memo and says so, or before the
// memo goes to another scene or the program ends.

#include <QString>
#include <functional>
#include <string>

#include "model/atomic_file_write.h"
#include "model/scene.h"
#include "model/text_encoding.h"

class QPlainTextEdit;
class QWidget;
class UserDialogs;

struct CommentaryHooks {
  // Save As for a scene without a file name: the commentary goes beside the file chosen.
  std::function<void()> SaveSceneAs;
  // Runs a handler; an error ends it and is shown.
  std::function<void(const std::function<void()>&)> Handle;
};

class CommentaryMemo {
 public:
  CommentaryMemo() = default;
  // The questions are asked over window; writeFaults: tests make the writes fail.
  CommentaryMemo(QPlainTextEdit* memo, Scene& scene, UserDialogs& dialogs, QWidget* window,
                 CommentaryHooks hooks, WriteFaults writeFaults);

  // Shows the commentary beside sceneFileName; a missing one leaves the memo as it is.
  void Load(const std::string& sceneFileName);
  void Changed() { changed_ = true; }
  // The memo lost the focus: asks whether to save the edited text.
  void Left();
  // Asks about an edited commentary before it is lost; false when the command must not go
  // on (Cancel, or Yes and the text could not be written).
  bool MayLeave();
  // Edited since it was loaded or last saved or dropped.
  bool Edited() const { return changed_; }

 private:
  void Save();

  QPlainTextEdit* memo_ = nullptr;
  Scene* scene_ = nullptr;
  UserDialogs* dialogs_ = nullptr;
  QWidget* window_ = nullptr;
  CommentaryHooks hooks_;
  WriteFaults writeFaults_;
  bool changed_ = false;
  TextEncoding encoding_ = TextEncoding::Utf8;  // of the commentary last read
};
