#include "planning/closeprompt.h"

#include <string>

#include "platform/messagesink.h"

namespace kb::planning {

bool AskSaveBeforeClosing(std::string_view document, const std::function<bool()>& save) {
  const int answer = platform::Messages().ShowDialog(
      platform::DialogType::Warning,
      "You have made changes to this " + std::string(document) + ".\r\nWould you like to save before closing?",
      platform::mbYes | platform::mbNo | platform::mbCancel);
  if (answer == platform::mrYes) return save();
  return answer == platform::mrNo;
}

}  // namespace kb::planning
