// "Show Images": the built-in spiral, and back to the scene named in the start file.

#include "figures/build_figure.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

void MainWindow::Spiral1Click() {
  scene_.ImageMode = true;
  BuildFigure(scene_);
  EnableRunButtons(false);
  RedrawView();
}

void MainWindow::Daons1Click() {
  scene_.ImageMode = false;
  EnableRunButtons(true);
  std::string name;
  if (ReadStartFile(startFilePath_.toStdString(), name) != 0) {
    dialogs_.ShowInformation(this, QStringLiteral("The start File not found."));
    return;
  }
  scene_.LastFileName = name;
  if (scene_.LastFileName.empty()) {
    BuildFigure(scene_);
    scene_.CurrentFileName = "This is a stabil structur of taons";
    FillListing();
    SetFName(QString::fromStdString(scene_.CurrentFileName));
    ShowParameters();
    RedrawView();
    return;
  }
  scene_.CurrentFileName = scene_.LastFileName;
  SetFName(QString::fromStdString(scene_.CurrentFileName));
  if (ReadSceneFile(scene_, scene_.CurrentFileName) != 0) {
    BuildFigure(scene_);
  } else {
    UnpackSceneRecord(scene_);
  }
  // The view, the listing and the fields show what is now in force.
  ShowParameters();
  RedrawView();
  FillListing();
}
