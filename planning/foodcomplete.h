#pragma once
// Food-name completion for the food cell of the menu grid and the day planner's grid: while the
// user types, the text is completed with the nearest known name (a menu, in the day planner only;
// a recipe of an open cookbook; a food of the ingredient database) and the row's TLineItemInfo
// learns what the text refers to. A keystroke waiting behind the one being completed abandons
// the lookup, so fast typing is never held up; the next keystroke starts anew.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/lists.h"

class QWidget;

namespace kb::controls {
class TCustomEditGrid;
}

namespace kb::planning {

// The first entry of the sorted `list`, from `index` on, whose first prefix.size() characters
// equal `prefix` in the one case-insensitive order; `index` is only meaningful when true.
bool FindByPrefix(std::string_view prefix, const THCustomStringList& list, int16_t& index);

// Where names come from and whether a keystroke waits; the grid routine fills it from the
// program's own lists.
struct CompletionSources {
  const THCustomStringList* menuNames = nullptr;  // sorted; null: menus are not offered
  const THCustomStringList* menuFiles = nullptr;  // parallel to menuNames
  std::function<bool()> keyWaiting;               // null: never
};

// The best-matching known name for a typed text; `abandoned` when a keystroke was waiting, and
// then nothing of it is to be used.
struct FoodCandidate {
  bool abandoned = false;
  std::string name;                // empty when nothing matched
  uint8_t kind = 3;                // 0 menu, 1 recipe, 2 food, 3 plain text
  std::string file;                // the menu file or the cookbook file; empty otherwise
};
FoodCandidate FindFoodCandidate(std::string_view text, const CompletionSources& sources);

// `text` completed with the rest of `candidate`: as typed when it is one character long or
// autoTitle is off, in capitals when the second typed character is not a lower-case letter,
// otherwise in proper case as a whole; cut to maxLength.
std::string CompletedText(std::string_view text, std::string_view candidate, bool autoTitle, size_t maxLength);

// The grid's search event: completes `text`, the typed text of the current cell (column 0), cut
// to maxLength, and sets the kind and file of the current row's TLineItemInfo (made when the row
// has none). A five-column grid (the day planner's) offers menu names too.
void CompleteFoodName(controls::TCustomEditGrid& grid, std::string& text, uint8_t maxLength);

// The process-wide menu name lists (sorted names, files parallel by index) the day planner
// offers; installed by the menu unit at start-up.
void SetCompletionMenuLists(const THCustomStringList* menuNames, const THCustomStringList* menuFiles);

// Whether a keystroke waits for a widget. Qt gives no look into the window system's queue, so
// the program may install a probe; without one no keystroke is ever seen waiting.
using KeyWaitingProbe = std::function<bool(const QWidget& widget)>;
void SetKeyWaitingProbe(KeyWaitingProbe probe);

}  // namespace kb::planning
