#pragma once
// The Tools menu's Nutritional Analysis and Cost Analysis (AnalyzeActiveWindow) and its
// Ingredients List. Each window kind feeds the analysis in a part of its own, registered with
// the main window by kind; this file holds the parts of the cookbook window (its selected
// recipes) and of the recipe window (its record with its edits written in), and the steps every
// part shares once the analysis holds its items.
#include <cstdint>

#include "base/dates.h"

namespace kb::engine {
class TNutrition;
}

namespace kb::shell {

class TMainWindow;

inline constexpr uint8_t kCostMode = 0;
inline constexpr uint8_t kNutritionMode = 1;

// Registers the parts and the Ingredients List command with the main window.
void InstallAnalysisCommands(TMainWindow& mainWindow);

// After a window added its items: calculates the analysis (for `date`, 0 every item), then,
// when there is nothing unknown or the user goes on without it, shows the analysis dialog in
// `mode` modally.
void ShowWindowAnalysis(engine::TNutrition& nutrition, TDateTime date, uint8_t mode);

// The analysis title of a cookbook window's selection and of a recipe window.
inline constexpr char kCollectionTitle[] = "Collection of Recipes";
inline constexpr char kRecipeTitlePrefix[] = "Recipe : ";

}  // namespace kb::shell
