#pragma once
// The value of a scanner token or grammar symbol. A text is a fresh block (translator/texts.h)
// owned by the value until an action hands it on or frees it.
#include <cstdint>

namespace impkwx {

struct IngredientInfo {
  char* fName;
  char* fPrepMethod;
};

union CTokenValue {
  int32_t type;  // a header token: which layout a recipe was found in
  int32_t number;
  float real;
  char* text;
  IngredientInfo ingredientInfo;
};

}  // namespace impkwx
