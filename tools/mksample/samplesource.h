#pragma once
// The readable source of the sample cookbook (recipes.txt beside this tool) and its reader.
// The source is UTF-8; what it says is stored as Windows-1252.
//
// A line that starts with "#" is a comment. A key starts in the first column and is followed
// by ":" and its value; the lines of a block (ingredients, directions, notes, picture) follow
// their key, indented. First the cookbook:
//
//   cookbook: TITLE                  at most 80 characters
//   pictures dated: YYYYMMDD         the creation date the picture file records
//   categories: NAME, NAME, ...      every category, in the order their ids are given; names
//                                    as the cookbook shows them (title case), at most 30
//
// then each recipe, from "recipe:" to the next one:
//
//   recipe: TITLE                    at most 59 characters, unique
//   categories: NAME, NAME           1..10 of the cookbook's categories
//   by: AUTHOR                       at most 60
//   serves: N                        1..9999
//   time: H:MM or MINUTES            preparation time
//   measures: american|metric|both   the recipe's measurement system (american unless said)
//   wine: TEXT                       at most 58, optional
//   ideas: TEXT                      serving ideas, at most 60, optional
//   ingredients:                     at most 100 lines of
//     AMOUNT | MEASURE | NAME | PREPARATION | FOOD
//                                    amount as "1", "1 1/2", "3/4" or "0.5" (or empty);
//                                    measure at most 12, name 42, preparation 20. FOOD is the
//                                    ingredient-database food the line is linked to: empty
//                                    (or left out) for the food named NAME, if there is one;
//                                    "-" for no link. Trailing fields may be left out.
//   directions:                      text; lines of a paragraph are joined with a blank, an
//   notes:                           empty line starts a new paragraph (stored with one empty
//                                    line between paragraphs); directions at most 10000
//                                    characters, notes 1000
//   picture: W x H                   optional; the drawing commands of samplepicture.h follow
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"
#include "tools/mksample/samplepicture.h"

namespace kb::mksample {

struct SourceError {
  int line = 0;  // 0 when the error belongs to no line
  std::string message;
};

struct SampleLine {
  int sourceLine = 0;
  engine::IngredientLine line;  // food link 0 until the foods are linked
  std::string food;             // as written; empty: the line's own name; "-": none
};

struct SampleRecipe {
  int sourceLine = 0;
  engine::Recipe record;  // everything but the category ids, the lines and the picture
  std::vector<std::string> categories;
  std::vector<SampleLine> lines;
  std::optional<PictureSource> picture;
};

struct SampleBook {
  std::string title;
  std::string picturesDate;
  std::vector<std::string> categories;
  std::vector<SampleRecipe> recipes;
};

// Reads the whole source. False with `error` naming the first line it cannot take.
bool ReadSampleSource(std::string_view utf8Text, SampleBook& book, SourceError& error);

// An amount as written in an ingredient line ("", "2", "1 1/2", "3/4", "0.25"); false when the
// text is none of these.
bool ReadAmount(std::string_view text, double& amount);

}  // namespace kb::mksample
