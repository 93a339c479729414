/*
 * Builds the about box and picks its edition. The constructor only places the picture and empty
 * labels; the texts are filled in each time the box is shown, so the memory and resource figures
 * are current. CreateAboutBox sets Splash after construction and before showing, and the show
 * event reads it to decide whether the waiting line appears.
 */
#include "about.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "base/guards.h"
#include "controls/dialogs/formkit.h"
#include "platform/systemres.h"
#include "shell/leantabl.h"
#include "shell/zestra.h"

namespace kb::shell {
namespace {

using controls::FormFont;
using controls::PlaceControl;

constexpr int kWidth = 380;
constexpr int kHeight = 280;
constexpr int kProgramVersion = 0x0300;

QLabel* InfoLabel(QWidget* parent, QPoint place) {
  auto* label = new QLabel(parent);
  label->move(place);
  label->setFont(FormFont("Times New Roman", 8));
  controls::SetTextColour(label, Qt::black);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

}  // namespace

QString VersionText(int versionWord) {
  // The high byte is the major number and the low byte the minor one, both written in decimal,
  // followed by a fixed 1: 0x0300 gives 3, 0 and then 1.
  return QStringLiteral("Version %1.%2").arg((versionWord >> 8) & 0xFF).arg(versionWord & 0xFF) + QLatin1Char('1');
}

TAboutBox::TAboutBox(const AboutLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setFixedSize(kWidth, kHeight);
  AboutImage = new QLabel(this);
  PlaceControl(AboutImage, 0, 0, kWidth, kHeight);
  AboutImage->setAlignment(Qt::AlignCenter);
  AboutImage->setPixmap(QPixmap(QString::fromLatin1(layout.picture)));
  // A plain QLabel has no click signal, so its mouse presses are caught through the event filter.
  AboutImage->installEventFilter(this);

  lbVersion = InfoLabel(this, layout.version);
  lbMemory = InfoLabel(this, layout.memory);
  lbResources = InfoLabel(this, layout.resources);
  lbWait = new QLabel(QStringLiteral("Reading Ingredient File, Please Wait..."), this);
  lbWait->move(12, 256);
  lbWait->setFont(FormFont("Arial", 8));
  controls::SetTextColour(lbWait, Qt::red);
  lbWait->adjustSize();
  lbWait->setVisible(false);
  controls::CentreOnScreen(this);
}

void TAboutBox::FormActivate() {
  lbVersion->setText(VersionText(kProgramVersion));
  lbMemory->setText(QStringLiteral("Memory: %1 K").arg(platform::Resources().FreeMemoryBytes() / 1024));
  lbResources->setText(QStringLiteral("Resources: %1%").arg(FreeResourcesPercent(0)));
  // The labels were placed before they had text, so they must be resized now or the text would be
  // cut off.
  for (QLabel* label : {lbVersion, lbMemory, lbResources}) label->adjustSize();
  lbWait->setVisible(Splash);
}

void TAboutBox::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

// The base handler is not called, so Escape accepts the box like any other key instead of
// rejecting it.
void TAboutBox::keyPressEvent(QKeyEvent*) { accept(); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AboutImage && event->type() == QEvent::MouseButtonPress) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The places are in the order version, memory, resources; on screen the resources stand between
// the other two.
TAboutForm::TAboutForm(QWidget* parent) : TAboutBox({":/about/about.png", {50, 91}, {245, 91}, {145, 91}}, parent) {}

std::unique_ptr<TAboutBox> CreateAboutBox(int edition, bool splash) {
  std::unique_ptr<TAboutBox> box;
  switch (edition) {
    case 1: box = std::make_unique<TfrmLeanTable>(); break;
    case 2: box = std::make_unique<TfrmZestra>(); break;
    // Any edition other than 1 or 2 gets the standard box.
    default: box = std::make_unique<TAboutForm>(); break;
  }
  box->Splash = splash;
  return box;
}

}  // namespace kb::shell
