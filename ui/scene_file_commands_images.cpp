// "Show Images": the built-in spiral, and back to the scene named in the start file.

#include "figures/build_figure.h"
#include "model/user_error.h"
#include "ui/commentary_memo.h"
#include "ui/history_controller.h"
#include "ui/scene_file_commands.h"
#include "ui/user_dialogs.h"

void SceneFileCommands::ShowSpiralImage() {
  history_.TakeOwnPass();
  BuildSpiralImage(scene_);
  hooks_.EnableRunButtons(false);
  hooks_.Redraw();
}

// The taons are drawn again: the present ones where they are, for the drawing arrays held
// the image until now. A load that fails after this still shows the scene in memory as it
// is, not its taons at the image's points.
void SceneFileCommands::EnterSceneMode() {
  if (scene_.ImageMode) {
    for (int k = 1; k <= Scene::TaonCount; ++k) {
      if (!scene_.Present(k)) continue;
      scene_.DrawX[k] = scene_.X[k];
      scene_.DrawY[k] = scene_.Y[k];
      scene_.DrawZ[k] = scene_.Z[k];
    }
  }
  scene_.ImageMode = false;
  hooks_.EnableRunButtons(true);
}

// "Taons" (F5): the remembered scene again, from pass 0, as Open would load it; a start
// file that names none gives the square under a caption, with no file for Save to write.
void SceneFileCommands::ReloadRememberedScene() {
  if (!commentary_.MayLeave()) return;
  history_.TakeOwnPass();
  EnterSceneMode();
  RememberedSceneLoad load;
  bool startFileRead = true;
  load.unreadableStartFile = [this, &startFileRead](int) {
    dialogs_.ShowInformation(window_, QStringLiteral("The start File not found."));
    startFileRead = false;
  };
  load.noSceneNamed = [this] {
    BuildSquareScene(scene_, scene_);
    scene_.CurrentFileName = "This is a stabil structur of taons";
    ShowName(QString::fromStdString(scene_.CurrentFileName));
    TakeRememberedName();  // a caption, no file: Save asks for a name
  };
  std::exception_ptr failure;
  try {
    LoadRememberedScene(load);
  } catch (const UserError&) {
    failure = std::current_exception();
  }
  if (!startFileRead) return;
  ResetStepNumber();
  history_.Start();
  // The view, the listing and the fields show what is now in force.
  ShowScene();
  if (failure) std::rethrow_exception(failure);
}
