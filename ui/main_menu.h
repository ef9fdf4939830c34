#pragma once
// The main window's menus, their items and shortcuts. The hidden "Manager" menu is not in
// the menu bar; its commands are reached by their shortcuts alone.

class QAction;
class QMainWindow;
class QMenu;

struct MainMenu {
  QAction *New1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *Saveas1 = nullptr, *Exit1 = nullptr;
  QMenu* Images = nullptr;  // "Show Images"
  QAction *Daons1 = nullptr, *Spiral1 = nullptr;
  QAction *ShowSpin = nullptr, *ShowNumbersOfPoints = nullptr, *MoveToCenter = nullptr;
  QAction* History1 = nullptr;
  QMenu* Manager1 = nullptr;
  QAction *Left1 = nullptr, *Right1 = nullptr, *Up1 = nullptr, *Down1 = nullptr;
  QAction *Help1 = nullptr, *RusHelp = nullptr, *PolHelp = nullptr, *About1 = nullptr;
};

MainMenu BuildMainMenu(QMainWindow* window);
