/*
 * Turns a request for a typed dialog or a system message box into a modal QMessageBox and the
 * button pressed back into the caller's own result number. ShowDialog and AlertBox each fill the
 * box through PrepareBox, note every answering button with its result in a list of Shown, pick the
 * default and the escape button, and then leave the waiting to Run. The sink puts itself in place
 * when constructed and hands back to the earlier sink when destroyed, so nested sinks should end
 * in the reverse order of their making.
 */
#include "dialogsink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

using namespace platform;

// One row of the typed dialogs' button table. The role tells Qt how to place the button, so the
// order on screen follows the platform's habit and not the table.
struct ButtonSpec {
  const char* caption;
  int result;
  QMessageBox::ButtonRole role;
};

// A button added to the box and what pressing it answers. The box owns the button, so an entry is
// good only while that box lives.
struct Shown {
  QAbstractButton* button;
  int result;
};

// Shows the box and answers the result of the button pressed, or `closed` when the box was
// closed without one. A Help button shows the help and puts the question again.
int Run(QMessageBox& box, const std::vector<Shown>& shown, int closed, QAbstractButton* help = nullptr) {
  // The same box is run again after help, with its buttons, default and text unchanged.
  for (;;) {
    box.exec();
    // Help is tested first because it is not in `shown`; without this test a press of it would end
    // the loop with `closed`.
    if (help != nullptr && box.clickedButton() == help) {
      ShowHelpContext(0);
      continue;
    }
    for (const Shown& entry : shown)
      if (box.clickedButton() == entry.button) return entry.result;
    return closed;
  }
}

// The custom type leaves the switch and gets no icon, as does a value outside the enumeration.
QMessageBox::Icon DialogIcon(DialogType type) {
  switch (type) {
    case DialogType::Warning: return QMessageBox::Warning;
    case DialogType::Error: return QMessageBox::Critical;
    case DialogType::Information: return QMessageBox::Information;
    case DialogType::Confirmation: return QMessageBox::Question;
    case DialogType::Custom: break;
  }
  return QMessageBox::NoIcon;
}

void PrepareBox(QMessageBox& box, const QString& caption, std::string_view text, QMessageBox::Icon icon) {
  box.setWindowTitle(caption);
  // Plain text must be forced, as Qt otherwise guesses the format and would take a text holding
  // <b> for markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setIcon(icon);
}

}  // namespace

QString DialogCaption(DialogType type) {
  switch (type) {
    case DialogType::Warning: return QStringLiteral("Warning");
    case DialogType::Error: return QStringLiteral("Error");
    case DialogType::Information: return QStringLiteral("Information");
    case DialogType::Confirmation: return QStringLiteral("Confirm");
    case DialogType::Custom: break;
  }
  return ToQString(kApplicationTitle);
}

// The sink replaced here is kept so that the destructor can put it back.
TDialogMessageSink::TDialogMessageSink() { previous_ = InstallMessageSink(this); }

TDialogMessageSink::~TDialogMessageSink() {
  // When another sink has been installed since, that one stays in place.
  if (&Messages() == this) InstallMessageSink(previous_);
}

// Goes through the table, adds the buttons whose flags are set and answers the mr value of the one
// pressed. Unknown flags add no button.
int TDialogMessageSink::ShowDialog(DialogType type, std::string_view text, unsigned buttons) {
  static constexpr std::pair<unsigned, ButtonSpec> kButtons[] = {
      {mbYes, {"&Yes", mrYes, QMessageBox::YesRole}},
      {mbNo, {"&No", mrNo, QMessageBox::NoRole}},
      {mbOK, {"OK", mrOk, QMessageBox::AcceptRole}},
      {mbCancel, {"Cancel", mrCancel, QMessageBox::RejectRole}},
      {mbAbort, {"&Abort", mrAbort, QMessageBox::RejectRole}},
      {mbRetry, {"&Retry", mrRetry, QMessageBox::AcceptRole}},
      {mbIgnore, {"&Ignore", mrIgnore, QMessageBox::AcceptRole}},
      {mbAll, {"&All", mrAll, QMessageBox::YesRole}},
      {mbHelp, {"&Help", mrNone, QMessageBox::HelpRole}},
  };
  // Help alone cannot end the dialog, so it does not count as an answer: for 0 or just mbHelp an
  // OK button is added.
  if ((buttons & ~unsigned{mbHelp}) == 0) buttons |= mbOK;
  QMessageBox box(QApplication::activeWindow());
  PrepareBox(box, DialogCaption(type), text, DialogIcon(type));
  std::vector<Shown> shown;
  QAbstractButton* okButton = nullptr;
  QAbstractButton* yesButton = nullptr;
  QAbstractButton* retryButton = nullptr;
  QAbstractButton* cancelButton = nullptr;
  QAbstractButton* noButton = nullptr;
  QAbstractButton* helpButton = nullptr;
  for (const auto& [flag, spec] : kButtons) {
    if ((buttons & flag) == 0) continue;
    QPushButton* button = box.addButton(QString::fromLatin1(spec.caption), spec.role);
    // Help stays out of `shown` and goes to Run separately; its mrNone is never answered.
    if (flag == mbHelp) {
      helpButton = button;
      continue;
    }
    shown.push_back({button, spec.result});
    if (flag == mbOK) okButton = button;
    if (flag == mbYes) yesButton = button;
    if (flag == mbRetry) retryButton = button;
    if (flag == mbCancel) cancelButton = button;
    if (flag == mbNo) noButton = button;
  }
  // Enter presses OK, else Yes, else Retry: Yes, No and Cancel together give Yes, and Abort, Retry
  // and Ignore give Retry. With none of these the default is left to Qt. The cast holds because
  // addButton made the pointers as QPushButton.
  if (QAbstractButton* preferred = okButton ? okButton : yesButton ? yesButton : retryButton)
    box.setDefaultButton(static_cast<QPushButton*>(preferred));
  // Escape and the close box count as a press of this button, so a box of Yes and No answers mrNo
  // when closed. With none of the three, Qt looks for an escape button itself, such as a lone
  // Abort.
  if (QAbstractButton* escape = cancelButton ? cancelButton : noButton ? noButton : okButton)
    box.setEscapeButton(escape);
  return Run(box, shown, mrCancel, helpButton);
}

// Reads `style` as packed fields: the low four bits choose the buttons, the next four the icon,
// and higher bits the default button. The answer is an ID value, not the mr value of ShowDialog.
int TDialogMessageSink::AlertBox(std::string_view text, std::string_view caption, unsigned style) {
  struct AlertButton {
    const char* caption;
    int answer;
    QMessageBox::ButtonRole role;
  };
  // These are static, and `layout` holds just pointers to them in the order in which default
  // buttons are counted.
  static const AlertButton kOk = {"OK", IDOK, QMessageBox::AcceptRole};
  static const AlertButton kCancel = {"Cancel", IDCANCEL, QMessageBox::RejectRole};
  static const AlertButton kAbort = {"&Abort", IDABORT, QMessageBox::RejectRole};
  static const AlertButton kRetry = {"&Retry", IDRETRY, QMessageBox::AcceptRole};
  static const AlertButton kIgnore = {"&Ignore", IDIGNORE, QMessageBox::AcceptRole};
  static const AlertButton kYes = {"&Yes", IDYES, QMessageBox::YesRole};
  static const AlertButton kNo = {"&No", IDNO, QMessageBox::NoRole};
  std::vector<const AlertButton*> layout;
  switch (style & 0x0F) {
    case MB_OKCANCEL: layout = {&kOk, &kCancel}; break;
    case MB_ABORTRETRYIGNORE: layout = {&kAbort, &kRetry, &kIgnore}; break;
    case MB_YESNOCANCEL: layout = {&kYes, &kNo, &kCancel}; break;
    case MB_YESNO: layout = {&kYes, &kNo}; break;
    case MB_RETRYCANCEL: layout = {&kRetry, &kCancel}; break;
    // A plain OK box lands here, and so does any layout number not listed, so `layout` is never
    // empty.
    default: layout = {&kOk}; break;
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & 0xF0) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONASTERISK: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox box(QApplication::activeWindow());
  PrepareBox(box, ToQString(caption), text, icon);
  std::vector<Shown> shown;
  for (const AlertButton* button : layout)
    shown.push_back({box.addButton(QString::fromLatin1(button->caption), button->role), button->answer});
  const size_t defaultIndex = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
  // The index is held to the last button: MB_DEFBUTTON3 on a box with just OK gives min(2, 0) = 0,
  // the OK button.
  box.setDefaultButton(static_cast<QPushButton*>(shown[std::min(defaultIndex, shown.size() - 1)].button));
  // Escape and the close box answer as the system box does: Cancel where there is one, OK
  // when it is the only button; boxes without either answer their safest button.
  int closed = IDCANCEL;
  QAbstractButton* escape = nullptr;
  for (const Shown& entry : shown)
    if (entry.result == IDCANCEL) escape = entry.button;
  if (escape == nullptr) {
    // Without Cancel, index 1 is No in a Yes and No box; otherwise index 0 is Abort or the lone
    // OK. `closed` takes the same button's answer, so both ways out of Run agree.
    const size_t safest = (style & 0x0F) == MB_YESNO ? 1 : 0;
    escape = shown[safest].button;
    closed = shown[safest].result;
  }
  box.setEscapeButton(escape);
  return Run(box, shown, closed);
}

}  // namespace kb::controls
