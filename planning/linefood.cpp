/*
 * Turns an ingredient line into an index position: a blank name skips the name search, and a zero
 * link or an id that is not found gives 0.
 */
#include "planning/linefood.h"

#include <cstdint>

#include "base/text.h"
#include "engine/ingredients.h"

namespace kb::planning {

int LineFoodPosition(const engine::IngredientLine& line) {
  engine::IngredientDatabase& foods = engine::Ingredients();
  if (!TrimStr(line.name).empty()) {
    const engine::FoodSearch search = foods.FindIngredient(line.name);
    if (search.found) return search.position;
  }
  if (line.foodLink == 0) return 0;
  const int position = foods.FindIngredientById(static_cast<uint16_t>(line.foodLink));
  return position > 0 ? position : 0;
}

}  // namespace kb::planning
