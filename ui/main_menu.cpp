/*
 * Builds the menu bar's File, View and Help menus and a Manager menu kept out of the bar, and
 * returns every action in a MainMenu for the window to connect. Item and Menu give each action and
 * menu an object name, and every shortcut acts across the whole window.
 */
#include "ui/main_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction* Item(QMenu* menu, const char* name, const char* caption,
              const QKeySequence& shortcut = QKeySequence()) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  // The default empty QKeySequence leaves an item without a shortcut.
  action->setShortcut(shortcut);
  // Shortcuts work wherever the focus is in the window.
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

QMenu* Menu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

MainMenu BuildMainMenu(QMainWindow* window) {
  MainMenu m;
  QMenuBar* bar = window->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));

  QMenu* file = Menu(bar, "File1", "&File");
  m.New1 = Item(file, "New1", "&New", QKeySequence(Qt::Key_F2));
  m.Open1 = Item(file, "Open1", "&Open", QKeySequence(Qt::Key_F3));
  m.Save1 = Item(file, "Save1", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  m.Saveas1 = Item(file, "Saveas1", "Save &As ...");
  // The separator's action is named too, as N1.
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  m.Exit1 = Item(file, "Exit1", "E&xit", QKeySequence(Qt::ALT | Qt::Key_X));

  QMenu* view = Menu(bar, "View1", "&View");
  // Show Images is a submenu of View, so Taons and Spiral sit inside it, not in View itself.
  m.Images = view->addMenu(QStringLiteral("Show &Images"));
  m.Images->setObjectName(QStringLiteral("Images"));
  m.Daons1 = Item(m.Images, "Daons1", "&Taons", QKeySequence(Qt::Key_F5));
  m.Spiral1 = Item(m.Images, "Spiral1", "&Spiral");
  m.ShowSpin = Item(view, "ShowSpin", "Show&Spin", QKeySequence(Qt::Key_F6));
  // ShowSpin and ShowNumbersOfPoints are checkable, so their actions carry an on/off state the
  // window can read; the other items only trigger.
  m.ShowSpin->setCheckable(true);
  m.ShowNumbersOfPoints =
      Item(view, "ShowNumbersOfPoints", "Show &Numbers of Points", QKeySequence(Qt::Key_F7));
  m.ShowNumbersOfPoints->setCheckable(true);
  m.MoveToCenter = Item(view, "MoveToCenter", "&Move to center", QKeySequence(Qt::Key_F8));
  m.History1 = Item(view, "History1", "&History", QKeySequence(Qt::Key_F9));

  // Parented to the window rather than added to the bar, so it is deleted with the window though
  // it is never shown in the menu bar.
  m.Manager1 = new QMenu(QStringLiteral("Manager"), window);
  m.Manager1->setObjectName(QStringLiteral("Manager1"));
  m.Left1 = Item(m.Manager1, "Left1", "Left", QKeySequence(Qt::CTRL | Qt::Key_Left));
  m.Right1 = Item(m.Manager1, "Right1", "Right", QKeySequence(Qt::CTRL | Qt::Key_Right));
  m.Up1 = Item(m.Manager1, "Up1", "Up", QKeySequence(Qt::CTRL | Qt::Key_Up));
  m.Down1 = Item(m.Manager1, "Down1", "Down", QKeySequence(Qt::CTRL | Qt::Key_Down));
  // A menu that is not in the menu bar: its shortcuts act through the window.
  window->addActions(m.Manager1->actions());

  QMenu* help = Menu(bar, "Help0", "&Help");
  m.Help1 = Item(help, "Help1", "&English Help", QKeySequence(Qt::Key_F1));
  m.RusHelp = Item(help, "RusHelp", "&Russian Help", QKeySequence(Qt::CTRL | Qt::Key_F1));
  // The three help items differ only by the modifier on F1: none, Ctrl or Shift.
  m.PolHelp = Item(help, "PolHelp", "&Poland Help", QKeySequence(Qt::SHIFT | Qt::Key_F1));
  m.About1 = Item(help, "About1", "&About");
  return m;
}
