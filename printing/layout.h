#pragma once
// The recipe on a page: LayoutRecipe draws one recipe onto a print engine through the current
// recipe design (printing/template.h), item by item in slot order: labelled fields, text lines,
// the categories in columns, the ingredient list (with the directions beside it when the
// design puts them there, or beside the picture), the notes, the directions and the picture.
// The same routine serves the recipe window's full view, printing recipes, selections and
// menus, and cookbook printing. It can print the recipe for another number of servings without
// changing the recipe.
//
// Design distances are thousandths of an inch; everything else is in the engine's target
// units. Each layout writes the value columns it works out back into the current design.
#include <cstdint>
#include <string>

#include "engine/recipe.h"
#include "printing/template.h"
#include "printing/xprinter.h"

namespace kb::printing {

// The one way an ingredient amount is shown: held to 99999, as kitchen fractions or with the
// settings' decimal places (0 is then empty), at most 80 characters; `trim` drops the trailing
// blanks of the fraction form.
std::string AmountToText(double amount, bool trim);

// The slot (1..20) of the current design's first item of `kind`; 0 when there is none.
int FindTemplateItem(int kind);

// Lays `recipe` out through the current design. `servings` above 0 prints every amount scaled
// from the recipe's own servings to that many (measures move up or down their chains); the
// recipe itself is never changed.
void LayoutRecipe(TXPrinter& printer, const engine::Recipe& recipe, int16_t servings);

}  // namespace kb::printing
