/*
 * Shows a built-in help page from qrc:/help/ in a window that holds only a text browser. The
 * window is titled after the page name, and any name other than the Russian or Polish page gets
 * the English title.
 */
#include "ui/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/screen_fit.h"

namespace {

QString TitleOf(const QString& page) {
  if (page == QLatin1String("HlpKesRu")) return QStringLiteral("KesTower2 — Справка");
  if (page == QLatin1String("HlpKesPl")) return QStringLiteral("KesTower2 — Pomoc");
  return QStringLiteral("KesTower2 Help");
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(640, 560);
}

void HelpWindow::ShowPage(const QString& name) {
  page_ = name;
  setWindowTitle(TitleOf(name));
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/") + name), QTextDocument::HtmlResource);
  // A window larger than its screen is made to fit it.
  if (const QSize fit = SizeOnScreen(this, size()); !isVisible() && fit != size()) {
    resize(fit);
    CentreOnScreen(this);
  }
  show();
  raise();
  activateWindow();
}
