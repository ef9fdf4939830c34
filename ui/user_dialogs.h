#pragma once
// The questions the window asks and the messages it shows, behind one small interface so
// that tests can answer them. QtUserDialogs shows the real dialogs.

#include <QString>
#include <optional>

class QWidget;

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The scene file (or run archive) to open; a name that does not exist is accepted.
  // nullopt: cancelled.
  virtual std::optional<QString> ChooseSceneToOpen(QWidget* parent) = 0;
  // The scene file to save to; an existing file is replaced without asking.
  virtual std::optional<QString> ChooseSceneToSave(QWidget* parent) = 0;
  // The run archive the history is saved to; an existing file is replaced without asking.
  virtual std::optional<QString> ChooseRunToSave(QWidget* parent) = 0;
  // Error box: critical icon, OK button, title "KesTower2". The text is shown as given.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // Information box with an OK button.
  virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
  // Confirmation with Yes and No; closing the box counts as No.
  virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
  enum class Answer { Yes, No, Cancel };
  // Confirmation with Yes, No and Cancel; closing the box counts as Cancel.
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& question) = 0;
};

class QtUserDialogs : public UserDialogs {
 public:
  std::optional<QString> ChooseSceneToOpen(QWidget* parent) override;
  std::optional<QString> ChooseSceneToSave(QWidget* parent) override;
  std::optional<QString> ChooseRunToSave(QWidget* parent) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInformation(QWidget* parent, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& question) override;
  Answer AskYesNoCancel(QWidget* parent, const QString& question) override;
};

inline const QString ApplicationTitle = QStringLiteral("KesTower2");
