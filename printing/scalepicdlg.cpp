/*
 * Lets the user choose how a picture is sized, with the arithmetic left to scaling_. The first
 * show builds scaling_ from Settings and Header, which the caller must have filled by then. After
 * that a click or a finished edit puts its value into scaling_, and ShowControls has it recompute,
 * copies the result to Settings and rewrites the widgets. Creating keeps the handlers idle until
 * the first show.
 */
#include "scalepicdlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/settings.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/qtcanvas.h"

namespace kb::printing {

using platform::FromQString;
using platform::ToQString;

TPictureScalingDlg::TPictureScalingDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Picture Scaling Options"));
  setFont(QtFontFor({"Arial", 8, 0, 0}));
  auto* box = new QGroupBox(QStringLiteral("Scale Picture"), this);
  auto* boxLayout = new QVBoxLayout(box);
  OriginalSize = new QRadioButton(QStringLiteral("&Original Size"), box);
  ScaletoPage = new QRadioButton(QStringLiteral("Scale to &Page"), box);
  UseScreenResolution = new QRadioButton(QStringLiteral("Use &Screen Resolution"), box);
  Custom = new QRadioButton(QStringLiteral("&Custom"), box);
  // The group is exclusive: checking one button unchecks the others, which ShowControls relies on.
  auto* modes = new QButtonGroup(box);
  for (QRadioButton* radio : {OriginalSize, ScaletoPage, UseScreenResolution, Custom}) {
    modes->addButton(radio);
    boxLayout->addWidget(radio);
  }
  HorizontalPercEd = new QLineEdit(QStringLiteral("100.00"), this);
  HorizontalSizeEd = new QLineEdit(QStringLiteral("5.00"), this);
  HorizontalMeasLb = new QLabel(this);
  VerticalPercEd = new QLineEdit(this);
  VerticalSizeEd = new QLineEdit(this);
  VerticalMeasLb = new QLabel(this);
  bnOk = new QPushButton(QStringLiteral("&OK"), this);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cance&l"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Horizontal"), this), 0, 0);
  grid->addWidget(HorizontalPercEd, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
  grid->addWidget(HorizontalSizeEd, 0, 3);
  grid->addWidget(HorizontalMeasLb, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Vertical"), this), 1, 0);
  grid->addWidget(VerticalPercEd, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
  grid->addWidget(VerticalSizeEd, 1, 3);
  grid->addWidget(VerticalMeasLb, 1, 4);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOk);
  buttons->addWidget(bnCancel);
  layout->addLayout(buttons);

  // These listen to clicked, which setChecked does not emit, so ShowControls can set the buttons
  // without starting the handlers again.
  for (QRadioButton* radio : {OriginalSize, ScaletoPage, UseScreenResolution})
    connect(radio, &QRadioButton::clicked, this, [this] { ScaletoPageClick(); });
  connect(Custom, &QRadioButton::clicked, this, [this] { CustomClick(); });
  // Sent on Enter or on leaving the edit and not by setText, so a half-typed number is not
  // rewritten.
  connect(HorizontalPercEd, &QLineEdit::editingFinished, this, [this] { HorizontalPercEdExit(); });
  connect(VerticalPercEd, &QLineEdit::editingFinished, this, [this] { VerticalPercEdExit(); });
  connect(HorizontalSizeEd, &QLineEdit::editingFinished, this, [this] { HorizontalSizeEdExit(); });
  connect(VerticalSizeEd, &QLineEdit::editingFinished, this, [this] { VerticalSizeEdExit(); });
  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  // Settings may already hold edited values here, as the handlers update it at once; the caller
  // must drop them on this result.
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
  FormCreate();
}

void TPictureScalingDlg::FormCreate() { Creating = true; }

void TPictureScalingDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows skip this and keep scaling_ as it is, unless Creating has been set again.
  if (Creating) FormActivate();
}

void TPictureScalingDlg::FormActivate() {
  // Overwrites what the caller put into Inches; the unit follows the program settings.
  Inches = !engine::Settings().pageInCentimetres;
  scaling_.emplace(Settings, Header, Inches);
  const QString unit = Inches ? QStringLiteral("in.") : QStringLiteral("cm.");
  HorizontalMeasLb->setText(unit);
  VerticalMeasLb->setText(unit);
  // Must come before ShowControls, which returns at once while this is set.
  Creating = false;
  ShowControls();
}

uint8_t TPictureScalingDlg::CheckedMode() const {
  if (ScaletoPage->isChecked()) return psScaleToPage;
  if (UseScreenResolution->isChecked()) return psScreenResolution;
  if (Custom->isChecked()) return psCustom;
  return psOriginalSize;
}

void TPictureScalingDlg::ReadControls() {
  if (Creating || !scaling_) return;
  scaling_->ReadControls(CheckedMode(), FromQString(HorizontalPercEd->text()), FromQString(VerticalPercEd->text()));
  Settings = scaling_->Settings();
}

void TPictureScalingDlg::ShowControls() {
  if (Creating || !scaling_) return;
  const PictureScaling::View view = scaling_->Show(logicalDpiX(), logicalDpiY());
  // Show changes the scales to suit the mode, so they are copied back after it.
  Settings = scaling_->Settings();
  // A stored mode such as 7 appears as own size; Settings keeps the 7 until ReadControls next
  // stores the checked mode, 0.
  OriginalSize->setChecked(view.mode == psOriginalSize || view.mode > psCustom);
  ScaletoPage->setChecked(view.mode == psScaleToPage);
  UseScreenResolution->setChecked(view.mode == psScreenResolution);
  Custom->setChecked(view.mode == psCustom);
  HorizontalPercEd->setText(ToQString(view.horizontalPercent));
  HorizontalSizeEd->setText(ToQString(view.horizontalSize));
  VerticalPercEd->setText(ToQString(view.verticalPercent));
  VerticalSizeEd->setText(ToQString(view.verticalSize));
  for (QLineEdit* edit : {HorizontalPercEd, HorizontalSizeEd, VerticalPercEd, VerticalSizeEd})
    edit->setEnabled(view.editsEnabled);
}

void TPictureScalingDlg::ScaletoPageClick() {
  // Reading first stores the new mode; the other way round ShowControls would check the old button
  // again.
  ReadControls();
  ShowControls();
}

void TPictureScalingDlg::CustomClick() {
  ReadControls();
  ShowControls();
  // Has to follow ShowControls, since a disabled edit cannot take the focus.
  HorizontalPercEd->setFocus();
}

void TPictureScalingDlg::bnOkClick() {
  // Takes the mode and percentages once more. The size edits are not read: leaving one has already
  // turned its size into a percentage.
  ReadControls();
  done(platform::mrOk);
}

void TPictureScalingDlg::HorizontalPercEdExit() {
  if (!scaling_ || Creating) return;
  // The vertical scale stays as it was, as the two directions are not linked; the redraw shows the
  // width that goes with the new percentage.
  scaling_->PercentExit(true, FromQString(HorizontalPercEd->text()));
  ShowControls();
}

void TPictureScalingDlg::VerticalPercEdExit() {
  if (!scaling_ || Creating) return;
  scaling_->PercentExit(false, FromQString(VerticalPercEd->text()));
  ShowControls();
}

void TPictureScalingDlg::HorizontalSizeEdExit() {
  if (!scaling_ || Creating) return;
  // With a natural width of 0 the scale does not change, and ShowControls puts the computed size
  // back over the typed one.
  scaling_->SizeExit(true, FromQString(HorizontalSizeEd->text()));
  ShowControls();
}

void TPictureScalingDlg::VerticalSizeEdExit() {
  if (!scaling_ || Creating) return;
  scaling_->SizeExit(false, FromQString(VerticalSizeEd->text()));
  ShowControls();
}

}  // namespace kb::printing
