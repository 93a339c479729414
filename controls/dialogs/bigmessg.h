#pragma once
// The message box with a caption, a text, a system icon and up to four captioned buttons,
// shown through BigMessageBox, which answers the button pressed (1 to 4).
#include <QDialog>
#include <array>
#include <cstdint>
#include <string_view>

class QLabel;
class QPushButton;

namespace kb::controls {

// Icon kinds: none, the stop hand, the question mark, the exclamation mark, the information sign.
enum BigMessageIcon : int16_t { biNone = 0, biHand = 16, biQuestion = 32, biExclamation = 48, biAsterisk = 64 };

// What BigMessageBox answers when the box is closed without a button (its close box, Escape).
// No button has it, so a closed box is never taken for button 2; callers treat it as Cancel.
inline constexpr int16_t kBigMessageClosed = 0;

inline constexpr int kBigMsgClientWidth = 385;
inline constexpr int kBigMsgButtonLeft = 20;
inline constexpr int kBigMsgButtonWidth = 81;

// Left edges of the first `count` buttons: spread from the first button's place with an even
// gap, or one button centred.
std::array<int, 4> BigMessageButtonLefts(int count);

class TBigMsgBox : public QDialog {
  Q_OBJECT

 public:
  explicit TBigMsgBox(QWidget* parent = nullptr);

  // Sets the captions (given from the first on) and shows and places as many buttons as are
  // not empty; returns that count.
  int SetButtonCaptions(std::string_view caption1, std::string_view caption2, std::string_view caption3,
                        std::string_view caption4);

  QLabel* Msg;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  int16_t IconKind = biNone;

  void Button1Click() { done(1); }
  void Button2Click() { done(2); }
  void Button3Click() { done(3); }
  void Button4Click() { done(4); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FormPaint();
};

// Shows the box modally with `caption` as its window caption and `text` in it; the button
// pressed, 1 to 4, or kBigMessageClosed. Texts are Windows-1252.
int16_t BigMessageBox(std::string_view caption, std::string_view text, int16_t iconKind, std::string_view caption1,
                      std::string_view caption2 = {}, std::string_view caption3 = {},
                      std::string_view caption4 = {});

}  // namespace kb::controls
