#pragma once
// The window "History": a slider over the positions of the scene's history (one per pass
// since the scene was opened, loaded or made), the pass number of the position under it,
// steps of one and a hundred passes, "Go back here", and "Save run…", which keeps the
// history in a run archive. The main window shows the scene at the chosen position while
// the slider moves; the window is ignored while a run goes on.

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QSlider;
class SceneHistory;

struct HistoryWindowHooks {
  std::function<bool()> Browsable;           // no run going on, and a scene shown
  std::function<void(std::int64_t)> Show;    // show the scene at that position
  std::function<void(std::int64_t)> GoBack;  // make that position the scene's
  std::function<void()> Leave;               // back to the scene as it was before browsing
  std::function<void()> SaveRun;             // the history into a run archive
};

class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  HistoryWindow(SceneHistory& history, HistoryWindowHooks hooks, QWidget* parent);

  // Takes the history's length and the scene's position in it, and whether it can be
  // browsed now.
  void Refresh();
  std::int64_t Shown() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SliderMoved(int position);
  void Step(int passes);
  void GoBackHere();
  void ShowPassNumber();

  SceneHistory& history_;
  HistoryWindowHooks hooks_;
  QSlider* slider_ = nullptr;
  QLabel* passNumber_ = nullptr;
  QPushButton* goBack_ = nullptr;
  QPushButton* saveRun_ = nullptr;
  QList<QPushButton*> steps_;
};
