#pragma once
// A main window for tests: its start file in a fresh folder, its dialogs answered by a
// script, its scene and view owned here so that tests can read them.

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/scene.h"
#include "tests/support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/taon_editor.h"
#include "ui/user_dialogs.h"
#include "view/view_state.h"

class QWidget;

// Answers the file dialogs and questions from queues (an empty name or an empty queue
// cancels, an empty queue says No) and records every message shown.
class ScriptedDialogs : public UserDialogs {
 public:
  std::deque<QString> openAnswers, saveAnswers;
  std::deque<bool> yesNoAnswers;
  std::deque<Answer> endAnswers;  // of the Yes/No/Cancel question; empty: Cancel
  int openAsked = 0, saveAsked = 0, runSaveAsked = 0;
  // Runs when a file dialog returns a name, before the window acts on it: the file may
  // change in between.
  std::function<void(const QString& chosen)> onChosen;
  QStringList errors, informations, questions;

  std::optional<QString> ChooseSceneToOpen(QWidget*) override;
  std::optional<QString> ChooseSceneToSave(QWidget*) override;
  // From saveAnswers too; counted apart.
  std::optional<QString> ChooseRunToSave(QWidget*) override;
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  void ShowInformation(QWidget*, const QString& text) override { informations << text; }
  bool AskYesNo(QWidget*, const QString& question) override;
  Answer AskYesNoCancel(QWidget*, const QString& question) override;
};

class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();

  std::string StartFile() const { return config.File("Start.zel2"); }
  std::string File(const std::string& name) const { return config.File(name); }
  // Writes the start file naming sceneFile (no line break).
  void Remember(const std::string& sceneFile) const;
  // Creates, shows and activates the window, and creates the taon editor behind New as the
  // program does; startup runs from the start file as it is.
  MainWindow& Start();
  // Stores the scene in the file of that name, remembers it and starts with it.
  MainWindow& StartWithScene(const Scene& stored, const std::string& fileName = "view.kes2");
  MainWindow& Window() { return *window; }

  // Opens the taon editor with New (the menu item, or its key F2) and, once it shows, does
  // the user's work in it. An editor that work leaves open is then closed with Cancel, and
  // EditorLeftOpen says so. Returns whether the editor closed with OK.
  bool InEditor(const std::function<void()>& work, bool byKey = false);
  bool EditorLeftOpen() const { return editorLeftOpen_; }
  template <typename T>
  T* InDialog(const char* name) {
    return editor->findChild<T*>(QString::fromLatin1(name));
  }

  template <typename T>
  T* Find(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // Clicks a widget found by name.
  void Click(const char* name);
  // Presses Go; the run ends when the pass numbered stopAt has been shown (a Stop press
  // handled in that pass). Returns when the run has ended.
  void RunUntil(int stopAt);
  // Lets the window run until its run ends (at once when none goes on); false when it
  // still goes on after timeoutMs.
  bool WaitForRunEnd(int timeoutMs = 60000);
  // Triggers a menu item by its name.
  void Trigger(const char* actionName);
  // Types text into a field and moves the focus on, as a user leaving it.
  void TypeAndLeave(const char* fieldName, const QString& text);
  void LeaveField();

  TempDir config;
  Scene scene;
  ViewState view;
  ScriptedDialogs dialogs;
  // Consulted before every step of every file the window or the editor writes; a nonzero
  // errno makes that step fail.
  WriteFaults writeFaults;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<TaonEditorDialog> editor;  // a child of the window: goes before it

 private:
  bool editorLeftOpen_ = false;
};

// Runs work once, when the dialog has been shown and its modal loop runs.
void WhenShown(QWidget* dialog, std::function<void()> work);

// Counts the pixels of a colour in an image.
int CountPixels(const QImage& image, const QColor& color);
