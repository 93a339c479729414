#pragma once
// How the plain-C++ layers talk to the user. The program installs a sink that shows real
// dialogs; tests install a recording one (platform/testing/recordingsinks.h). Until a sink is
// installed, messages go to standard error and every question is answered with its first button.
// Texts are Windows-1252, with "\r\n" as the line break.
#include <string>
#include <string_view>

namespace kb::platform {

// The typed dialogs: each carries its type's own caption and icon.
enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a typed dialog, combined with |.
enum DialogButton : unsigned {
  mbYes = 1 << 0,
  mbNo = 1 << 1,
  mbOK = 1 << 2,
  mbCancel = 1 << 3,
  mbAbort = 1 << 4,
  mbRetry = 1 << 5,
  mbIgnore = 1 << 6,
  mbAll = 1 << 7,
  mbHelp = 1 << 8,
};

// What a dialog answers: the button pressed.
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
};

// Styles and answers of a system message box (the values of the Windows message box).
enum AlertStyle : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ABORTRETRYIGNORE = 0x02,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};
enum AlertAnswer : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A typed dialog with `buttons`; returns the ModalResult of the button pressed.
  virtual int ShowDialog(DialogType type, std::string_view text, unsigned buttons) = 0;
  // A system message box owned by the active window; returns the AlertAnswer of the button.
  virtual int AlertBox(std::string_view text, std::string_view caption, unsigned style) = 0;
};

// The installed sink (never null).
MessageSink& Messages();

// Installs `sink` (nullptr restores the standard-error one); returns the one it replaces.
MessageSink* InstallMessageSink(MessageSink* sink);

// The application title, the caption of the program's own message boxes.
inline constexpr std::string_view kApplicationTitle = "Kettlebard";

}  // namespace kb::platform
