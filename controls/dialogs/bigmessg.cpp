/*
 * Shows a modal message with an icon and up to four captioned buttons, and returns the number of
 * the button chosen. BigMessageBox creates the dialog on the stack, sets captions, icon kind and
 * text, and only then runs it, as the icon is painted from IconKind and the button places depend
 * on how many captions are filled. BigMessageButtonLefts works out those places for both the
 * constructor and SetButtonCaptions.
 */
#include "bigmessg.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "controls/dialogs/formkit.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

constexpr int kClientHeight = 91;
constexpr int kButtonTop = 60;
constexpr int kButtonHeight = 25;
// The icon spans 10 to 42 across, clear of the message label, which starts at 56.
constexpr int kIconPlace = 10;
constexpr int kIconSize = 32;

}  // namespace

// Gives the left edges for count buttons. One button is centred; two or more are spread so that
// the last ends as far from the right edge as the first starts from the left, less what whole
// division drops. With two, the gap is the full remaining width. Places past count are filled too,
// but may lie outside the window, so their buttons must stay hidden. A count of 0 keeps the fixed
// places.
std::array<int, 4> BigMessageButtonLefts(int count) {
  std::array<int, 4> lefts = {20, 108, 196, 284};
  if (count == 1) {
    lefts[0] = (kBigMsgClientWidth - kBigMsgButtonWidth) / 2;
  } else if (count > 1) {
    const int gap = (kBigMsgClientWidth - 2 * kBigMsgButtonLeft - kBigMsgButtonWidth) / (count - 1);
    for (int i = 0; i < 4; ++i) lefts[static_cast<size_t>(i)] = kBigMsgButtonLeft + i * gap;
  }
  return lefts;
}

TBigMsgBox::TBigMsgBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Big Message Box"));
  setFixedSize(kBigMsgClientWidth, kClientHeight);
  setFont(FormFont("Arial", -11));
  SetTextColour(this, Qt::black);

  Msg = new QLabel(this);
  PlaceControl(Msg, 56, 4, 321, 45);
  Msg->setFont(FormFont("MS Sans Serif", -11, true));
  Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text keeps Qt from taking characters such as angle brackets in a message for markup.
  Msg->setTextFormat(Qt::PlainText);
  Msg->setWordWrap(false);

  // Holds the addresses of the four members, so the loop can store each new button in its own
  // member before the connects below use them.
  const std::array<QPushButton**, 4> buttons = {&Button1, &Button2, &Button3, &Button4};
  const std::array<int, 4> lefts = BigMessageButtonLefts(4);
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* button = new QPushButton(this);
    PlaceControl(button, lefts[i], kButtonTop, kBigMsgButtonWidth, kButtonHeight);
    button->setFont(FormFont("MS Sans Serif", -11, true));
    // Otherwise Qt would make a button in a dialog its default on gaining focus, and Enter would
    // press it.
    button->setAutoDefault(false);
    *buttons[i] = button;
  }
  connect(Button1, &QPushButton::clicked, this, &TBigMsgBox::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TBigMsgBox::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TBigMsgBox::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TBigMsgBox::Button4Click);
}

// Filled captions are counted, and that many buttons are shown from the first on, so captions must
// be given without gaps. "Yes", "No" and two empty ones give 2 and show Button1 and Button2; four
// empty ones show no button at all.
int TBigMsgBox::SetButtonCaptions(std::string_view caption1, std::string_view caption2, std::string_view caption3,
                                  std::string_view caption4) {
  const std::array<std::string_view, 4> captions = {caption1, caption2, caption3, caption4};
  const std::array<QPushButton*, 4> buttons = {Button1, Button2, Button3, Button4};
  int count = 0;
  for (size_t i = 0; i < captions.size(); ++i) {
    buttons[i]->setText(platform::ToQString(captions[i]));
    if (!captions[i].empty()) ++count;
  }
  const std::array<int, 4> lefts = BigMessageButtonLefts(count);
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->setVisible(static_cast<int>(i) < count);
    buttons[i]->move(lefts[i], kButtonTop);
  }
  return count;
}

void TBigMsgBox::paintEvent(QPaintEvent* event) {
  // The base class paints first, so that the icon lies on top.
  QDialog::paintEvent(event);
  FormPaint();
}

void TBigMsgBox::FormPaint() {
  QStyle::StandardPixmap icon;
  switch (IconKind) {
    case biHand: icon = QStyle::SP_MessageBoxCritical; break;
    case biExclamation: icon = QStyle::SP_MessageBoxWarning; break;
    case biQuestion: icon = QStyle::SP_MessageBoxQuestion; break;
    case biAsterisk: icon = QStyle::SP_MessageBoxInformation; break;
    // An unknown kind leaves before the painter is made, so the message simply has no icon and the
    // unset variable is never read.
    default: return;
  }
  QPainter painter(this);
  painter.drawPixmap(kIconPlace, kIconPlace, style()->standardIcon(icon, nullptr, this).pixmap(kIconSize, kIconSize));
}

int16_t BigMessageBox(std::string_view caption, std::string_view text, int16_t iconKind, std::string_view caption1,
                      std::string_view caption2, std::string_view caption3, std::string_view caption4) {
  // With no active window this is null, and the box has no parent.
  TBigMsgBox box(QApplication::activeWindow());
  box.SetButtonCaptions(caption1, caption2, caption3, caption4);
  box.IconKind = iconKind;
  box.setWindowTitle(platform::ToQString(caption));
  box.Msg->setText(DisplayText(text));
  CentreOnScreen(&box);
  const int result = box.exec();
  // Closing the box or pressing Esc makes exec return 0, which falls outside 1 to 4 and is
  // reported as kBigMessageClosed.
  return result >= 1 && result <= 4 ? static_cast<int16_t>(result) : kBigMessageClosed;
}

}  // namespace kb::controls
