#pragma once
// The data engine's start-up: the process-wide objects that the rest of the program shares
// (the settings record of engine/settings.h, the ingredient database of engine/ingredients.h,
// the store-location list and the preparation-method list), and the two lists' first contents
// from the sections "Common Preparation Methods" and "Basic Shopping List" of KETLBARD.INI.
#include "base/lists.h"

namespace kb::engine {

// Store locations of the foods and of the basic shopping list: sorted, duplicates ignored.
THStringList& StoreLocationList();
// Preparation methods offered in recipe grids: sorted, duplicates ignored.
THEStringList& PreparationMethodList();

// Adds a store location unless the list holds it already.
void AddStoreLocation(std::string_view location);

// Runs once at start-up, before the settings and the ingredient files are read: empties both
// lists and fills them from KETLBARD.INI, connects the ingredient database to the
// store-location list and lets the memory guard release its cached records.
void InitDataEngine();

}  // namespace kb::engine
