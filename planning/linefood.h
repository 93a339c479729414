#pragma once
// The food of the ingredient database an ingredient line stands for: the food of its name when
// the name is in the index, otherwise the food its link names.
#include "engine/recipe.h"

namespace kb::planning {

// Index position (1..count) of the line's food in the process-wide database; 0 when none.
int LineFoodPosition(const engine::IngredientLine& line);

}  // namespace kb::planning
