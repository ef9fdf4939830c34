#pragma once
// The scene area: the top of the window, above the bottom panel. It shows the picture the
// window drew last and hands the mouse presses on it to the window.
//
// A paint that the platform asks for (the window shown, uncovered or resized) is reported
// through RepaintRequested before the picture is shown, so the window can draw afresh; a
// paint that only shows a picture the window has just drawn is not reported.

#include <QImage>
#include <QWidget>
#include <functional>

class SceneView : public QWidget {
  Q_OBJECT

 public:
  explicit SceneView(QWidget* parent);

  // The picture to draw on; sized to the scene area.
  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }
  // Makes the picture the size of the scene area (its content is then undefined); true
  // when that made a new picture.
  bool FitPicture();
  // The picture was drawn afresh: show it at the next paint.
  void ShowPicture();

  std::function<void()> RepaintRequested;
  std::function<void(QMouseEvent*)> MousePressed;
  std::function<void(QMouseEvent*)> MouseReleased;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool pictureFresh_ = false;
};
