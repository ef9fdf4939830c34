#pragma once
// The program's own help pages, built in as resources: HelpUK (English), HlpKesRu
// (Russian) and HlpKesPl (Polish), shown in a text browser window.

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent);
  // Shows the page with the given name and brings the window to the front.
  void ShowPage(const QString& name);
  QString PageName() const { return page_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  QString page_;
};
