#pragma once
// The numbered warnings and errors that several parts of the program raise, and the small
// routines that show messages. Everything reaches the user through the installed message sink.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/messagesink.h"

namespace kb {

using platform::DialogType;

struct MessageEntry {
  DialogType type;
  const char* text;
};

// Entry `number` (1..kMessageCount) of the message table, or nullptr.
const MessageEntry* FindMessage(int number);
inline constexpr int kMessageCount = 32;

// A dialog of the entry's type with its text directly followed by `appended` and an OK button;
// a number outside the table shows "Message code # " and the number.
void ShowMessageCode(int number, std::string_view appended = {});

// A dialog of the given type with `text` and an OK button.
void ShowMessageBox(std::string_view text, DialogType type);

// The error "Not enough space on disk X:" with the needed and available sizes in whole K,
// rounded up. `drive` is a drive letter (shown upper-cased with ":") or a folder.
void ShowDiskSpaceMessage(int64_t neededBytes, int64_t availableBytes, std::string_view drive);

// A system message box with the caption cut to 80 characters; returns the button pressed.
int AlertBox(std::string_view text, std::string_view caption, unsigned style);

// How a drive appears in messages: a single letter upper-cased with ":", a folder as it is.
std::string DriveName(std::string_view drive);

}  // namespace kb
