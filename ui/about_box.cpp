/*
 * Builds a fixed-size dialog that stacks the program icon, the name in a larger bold font, the
 * version, a wrapped description and an OK button in one vertical layout. OK accepts the dialog.
 * Each time the dialog is shown, it recentres itself on the primary screen's available area.
 */
#include "ui/about_box.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/program_icon.h"

#ifndef KES_VERSION
// A build that defines KES_VERSION replaces this default. The value fills the %1 of "Version %1",
// so by default the label reads "Version 2".
#define KES_VERSION "2"
#endif

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(343, 222);

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(48, 48));
  icon->setAlignment(Qt::AlignCenter);
  auto* name = new QLabel(QStringLiteral("KesTower2"), this);
  name->setObjectName(QStringLiteral("ProductName"));
  QFont big = name->font();
  // Six points above the label's own default size, keeping its family.
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  auto* version = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(KES_VERSION)), this);
  version->setObjectName(QStringLiteral("Version"));
  version->setAlignment(Qt::AlignCenter);
  auto* what = new QLabel(
      QStringLiteral("Explores small 3-D systems of point particles (taons) moving under a "
                     "pair-interaction law, in 80-bit floating point."),
      this);
  what->setObjectName(QStringLiteral("Comments"));
  what->setWordWrap(true);
  what->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(icon);
  layout->addWidget(name);
  layout->addWidget(version);
  layout->addWidget(what);
  // The stretch takes the spare height of the fixed 343x222 box, so the labels stay together at
  // the top and the button at the bottom.
  layout->addStretch();
  layout->addWidget(buttons);
}

void AboutBox::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}
