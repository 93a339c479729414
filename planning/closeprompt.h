#pragma once
// The question a planning window (menu, meal plan, shopping list) asks before it closes with
// unsaved changes.
#include <functional>
#include <string_view>

namespace kb::planning {

// "You have made changes to this <document>. Would you like to save before closing?": Yes
// saves, and the window may close only when that succeeded; No closes without saving; Cancel
// keeps it open. True when the window may close.
bool AskSaveBeforeClosing(std::string_view document, const std::function<bool()>& save);

}  // namespace kb::planning
