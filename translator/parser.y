/* The recipe grammar. It has two uses: during the header scan it takes each header with its
 * title and has the translator index the recipe; during a translation it reads one recipe's
 * body in the layout that the scanner chose and fills the recipe through CParser.
 *
 * Token numbers are the scanner's and stay inside the library.
 */

%code requires {
#include "translator/yystype.h"
namespace impkwx {
class CLexer;
class CParser;
}
}

%code {
#include <cstdlib>
#include <cstring>

#include "translator/impkwx.h"
#include "translator/lexer.h"
#include "translator/parser.h"
#include "translator/recipe.h"
#include "translator/texts.h"
#include "translator/translator.h"

int impkwx_yylex(IMPKWX_YYSTYPE* value, impkwx::CLexer* lexer);

// The grammar's own messages are shown nowhere.
static void impkwx_yyerror(impkwx::CParser*, impkwx::CLexer*, const char*) {}

// A parse deeper than this gives up.
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

namespace {

using impkwx::CParser;
using impkwx::IngredientInfo;

// The mark in front of the preparation of a line that did not read cleanly.
constexpr char kErrorMark = '\x80';

// a + " " + b (no blank when b starts with a double quote or a ends with a blank); both are
// freed, and either may be missing.
char* Concatenate(char* a, char* b) {
  if (a == nullptr) return b;
  if (b == nullptr) return a;
  const size_t aLength = std::strlen(a), bLength = std::strlen(b);
  const bool blank = b[0] != '"' && (aLength == 0 || a[aLength - 1] != ' ');
  char* joined = static_cast<char*>(std::malloc(aLength + bLength + (blank ? 2 : 1)));
  if (joined != nullptr) {
    std::memcpy(joined, a, aLength);
    if (blank) joined[aLength] = ' ';
    std::memcpy(joined + aLength + (blank ? 1 : 0), b, bLength + 1);
  }
  std::free(a);
  std::free(b);
  return joined;
}

// "(" + text + ")", the text freed.
char* AddParenthesis(char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  char* result = static_cast<char*>(std::malloc(length + 3));
  if (result != nullptr) {
    result[0] = '(';
    if (length > 0) std::memcpy(result + 1, text, length);
    result[length + 1] = ')';
    result[length + 2] = '\0';
  }
  std::free(text);
  return result;
}

// The error mark followed by the text (the mark alone for none), the text freed.
char* MarkString(char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  char* result = static_cast<char*>(std::malloc(length + 2));
  if (result != nullptr) {
    result[0] = kErrorMark;
    if (length > 0) std::memcpy(result + 1, text, length);
    result[length + 1] = '\0';
  }
  std::free(text);
  return result;
}

// The pending range "(a to b)" of the line being read.
void SetMeasureRange(CParser* parser, const char* first, const char* second) {
  char* range = impkwx::CopyString(first);
  range = Concatenate(range, impkwx::CopyString("to"));
  range = Concatenate(range, impkwx::CopyString(second));
  parser->fMeasureRange.reset(AddParenthesis(range));
}

// The name part: its name, and its preparation made of the parenthesised text, the
// preparation and the pending range, in that order.
IngredientInfo NamePart(CParser* parser, char* parenthesised, char* name, char* preparation) {
  char* joined = Concatenate(parenthesised, preparation);
  return IngredientInfo{name, Concatenate(joined, parser->fMeasureRange.release())};
}

// Stores one ingredient line. A line whose name and preparation are blank but that has a
// measure keeps that measure as its name ("2 cloves"), rather than being dropped.
void AddLine(CParser* parser, char* amount, char* measure, IngredientInfo info) {
  if (impkwx::CRecipe::IsSpaces(info.fName) && impkwx::CRecipe::IsSpaces(info.fPrepMethod) &&
      !impkwx::CRecipe::IsSpaces(measure)) {
    std::free(info.fName);
    info.fName = measure;
    measure = nullptr;
  }
  parser->AddIngredient(amount, measure, info.fName, info.fPrepMethod);
}

// A line split in code, as the line rules would take its tokens: the amount (a range gives
// its pending text), the measure column, the name and the preparation. Its texts are handed
// on; the block stays with the caller.
void AddEntry(CParser* parser, impkwx::CIngredientEntry* entry) {
  if (entry->fRangeEnd != nullptr) {
    SetMeasureRange(parser, entry->fAmount, entry->fRangeEnd);
    std::free(entry->fRangeEnd);
  }
  AddLine(parser, entry->fAmount, entry->fMeasure, NamePart(parser, nullptr, entry->fName, entry->fPreparation));
  entry->fAmount = entry->fRangeEnd = entry->fMeasure = entry->fName = entry->fPreparation = nullptr;
}

// A preparation time from its parts, cut to whole minutes and to the field.
uint16_t Minutes(double value, double unit) {
  const double minutes = value * unit;
  if (!(minutes > 0)) return 0;
  return minutes >= 65535 ? 65535 : static_cast<uint16_t>(minutes);
}

// n / m, or n alone when m is 0.
double Fraction(int32_t numerator, int32_t denominator) {
  return denominator != 0 ? static_cast<double>(numerator) / denominator : numerator;
}

uint16_t ToServings(int32_t number) { return number > 65535 ? 65535 : number < 0 ? 0 : static_cast<uint16_t>(number); }

// A food link is a 16-bit food id; anything beyond it is no link.
int32_t ToFoodLink(int32_t number) { return number >= 0 && number <= 32767 ? number : 0; }

// The whole-number value of an amount text.
int32_t WholeAmount(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ') ++text;
  return impkwx::ReadWholeNumber(text, std::strlen(text));
}

}  // namespace
}

%define api.prefix {impkwx_yy}
%define api.pure full
%define api.value.type {impkwx::CTokenValue}
%define lr.default-reduction consistent
/* Every conflict is a section's error alternative next to an empty section before it (the
   earlier section takes the error), or the bar layout's first line, which gives the servings
   before it can be an ingredient line: the shift is meant in each. */
%expect 24
%parse-param {impkwx::CParser* parser} {impkwx::CLexer* lexer}
%lex-param {impkwx::CLexer* lexer}

/* 257, an unexpected character, is the generated parser's undefined token. */
%token LAYOUT_NONE 258
%token <type> HEADER_OWN_EXPORT 259 HEADER_MEAL_MASTER 260 HEADER_SIMMERIX 261
%token <type> HEADER_COOKBOOK_USA 262 HEADER_TITLE_TAG 263 HEADER_MICRO_KITCHEN 264
%token <type> HEADER_COMMA_DELIMITED 265 HEADER_SERVES 266 HEADER_MICROCOOK 267
%token <type> HEADER_SERVINGS_KEYWORDS 268 HEADER_RECIPE_SERVINGS 269 HEADER_BAR 270
%token <type> HEADER_AT_SIGN 271
%token SLASH 272 COLON 273 MINUTES 274 DAYS 275 HOURS 276
%token OR_TO 278
%token <text> PAREN_TEXT 279 REST_TEXT 281
%token LINE_END 282
%token BYLINE_LABEL 283 PREP_LABEL 284
%token <text> CATEGORY 285
%token CATEGORIES_LABEL 286
%token <text> AMOUNT 287 MEASURE_COLUMN 288 INGREDIENT_NAME 289
%token INGREDIENTS_START 290 LINKS_LABEL 291
%token <text> NUTRITION_TEXT 292 PREP_TEXT 293 DIRECTIONS_TEXT 294
%token WINE_LABEL 295 IDEAS_LABEL 296
%token <text> NOTES_TEXT 297
%token <number> NUMBER 298
%token SERVINGS_LABEL 299
%token LAYOUT_OWN_EXPORT 300 LAYOUT_MEAL_MASTER 301 LAYOUT_SIMMERIX 302
%token LAYOUT_COOKBOOK_USA 303 LAYOUT_TITLE_TAG 304 LAYOUT_MICRO_KITCHEN 305
%token LAYOUT_COMMA_DELIMITED 306 LAYOUT_SERVES 307 LAYOUT_MICROCOOK 308
%token LAYOUT_SERVINGS_KEYWORDS 309 LAYOUT_RECIPE_SERVINGS 310 LAYOUT_BAR 311
%token LAYOUT_AT_SIGN 312
%token <text> RECIPE_TITLE 313
/* A whole ingredient line that the scanner split in code. */
%token <entry> INGREDIENT_ENTRY 314
/* Ingredient words, by the part of a line they can play. */
%token <text> CONTAINER 315 BUNCH 318 PIECE 330 SIZE_WORD 331 CUT 357 DIMENSION_WORD 371
%token <text> DIMENSION 376 LARGE_SMALL 382 QUALIFIER 386 LENGTH_UNIT 390 MEASURE 396 DOZEN 398

%type <type> header_token
%type <text> amount unit measure_phrase size_phrase size_words size_word joined_word
%type <ingredientInfo> name_part name_core
%type <real> time_value time_unit
%type <number> head_items head_item

%destructor { std::free($$); } <text>
%destructor { std::free($$.fName); std::free($$.fPrepMethod); } <ingredientInfo>
%destructor { impkwx::FreeIngredientEntry($$); } <entry>

%%

input
  : header_list
  | recipe
  | error                 { parser->SetImportStatus(kErrorBadImportFormat); YYABORT; }
  ;

/* ---- The header scan. ---- */

header_list
  : header
  | header_list header
  ;

header
  : header_token RECIPE_TITLE {
      if (parser->GetTranslator()->AddRecipe($2, static_cast<int16_t>($1)) != 0) YYABORT;
    }
  ;

header_token
  : HEADER_OWN_EXPORT | HEADER_MEAL_MASTER | HEADER_SIMMERIX | HEADER_COOKBOOK_USA
  | HEADER_TITLE_TAG | HEADER_MICRO_KITCHEN | HEADER_COMMA_DELIMITED | HEADER_SERVES
  | HEADER_MICROCOOK | HEADER_SERVINGS_KEYWORDS | HEADER_RECIPE_SERVINGS | HEADER_BAR
  | HEADER_AT_SIGN
  ;

/* ---- One recipe: the layout token at the recipe's start, then the layout's body. A
   section that is missing or does not parse records its code and the parse goes on. ---- */

recipe
  : LAYOUT_OWN_EXPORT export_body
  | LAYOUT_MEAL_MASTER mealmaster_body
  | LAYOUT_SIMMERIX simmerix_body
  | LAYOUT_COOKBOOK_USA cookbook_usa_body
  | LAYOUT_TITLE_TAG
  | LAYOUT_MICRO_KITCHEN micro_kitchen_body
  | LAYOUT_COMMA_DELIMITED comma_delimited_body
  | LAYOUT_SERVES serves_body
  | LAYOUT_MICROCOOK microcook_body
  | LAYOUT_SERVINGS_KEYWORDS servings_keywords_body
  | LAYOUT_RECIPE_SERVINGS recipe_servings_body
  | LAYOUT_BAR bar_body
  | LAYOUT_AT_SIGN at_sign_body
  ;

export_body
  : export_byline export_servings export_time export_categories export_ingredients
    directions export_trailer
  ;
export_byline
  : byline
  | %empty                { parser->SetImportStatus(kErrorInGeneralInfo); }
  | error                 { parser->SetImportStatus(kErrorInGeneralInfo); }
  ;
export_servings
  : servings
  | %empty                { parser->SetImportStatus(kErrorInvalidServingSize); }
  | error                 { parser->SetImportStatus(kErrorInvalidServingSize); }
  ;
export_time
  : prep_time
  | %empty                { parser->SetImportStatus(kErrorInvalidPrepTime); }
  | error                 { parser->SetImportStatus(kErrorInvalidPrepTime); }
  ;
export_categories
  : CATEGORIES_LABEL category_names
  | %empty                { parser->SetImportStatus(kErrorInvalidCategory); }
  | error                 { parser->SetImportStatus(kErrorInvalidCategory); }
  ;
export_ingredients
  : INGREDIENTS_START ingredient_lines
  | %empty                { parser->SetImportStatus(kErrorInIngredients); }
  | error                 { parser->SetImportStatus(kErrorInIngredients); }
  ;
export_trailer
  : %empty
  | export_trailer trailer_item
  ;
trailer_item
  : WINE_LABEL REST_TEXT  { parser->SetSuggestedWine($2); }
  | IDEAS_LABEL REST_TEXT { parser->SetServingIdeas($2); }
  | NOTES_TEXT            { parser->SetNotes($1); }
  | LINKS_LABEL food_links
  | error                 { parser->SetImportStatus(kErrorInNotes); }
  ;
food_links
  : %empty
  | food_links NUMBER     { parser->AddNutritionLink(ToFoodLink($2)); }
  ;

/* Meal-Master and MicroCook: a head of categories and servings in any order, the start of
   the ingredients, the lines, the directions. */
mealmaster_body
  : recipe_head head_ingredients directions
  ;
microcook_body
  : recipe_head head_ingredients directions
  ;
recipe_head
  : head_items            { if ($1 == 0) parser->SetImportStatus(kErrorInvalidServingSize); }
  ;
head_items
  : %empty                { $$ = 0; }
  | head_items head_item  { $$ = $1 + $2; }
  ;
head_item
  : CATEGORIES_LABEL category_names   { $$ = 0; }
  | SERVINGS_LABEL NUMBER             { parser->SetServingSize(ToServings($2)); $$ = 1; }
  | SERVINGS_LABEL error              { parser->SetImportStatus(kErrorInvalidServingSize); $$ = 1; }
  ;
head_ingredients
  : INGREDIENTS_START ingredient_lines
  | %empty                { parser->SetImportStatus(kErrorInIngredients); }
  | error                 { parser->SetImportStatus(kErrorInIngredients); }
  ;

/* Micro Kitchen Companion: labelled items and ingredient lines, then the directions. */
micro_kitchen_body
  : micro_kitchen_parts directions
  ;
micro_kitchen_parts
  : %empty
  | micro_kitchen_parts micro_kitchen_item
  | micro_kitchen_parts ingredient_line
  ;
micro_kitchen_item
  : NOTES_TEXT            { parser->SetNotes($1); }
  | servings
  | byline
  | prep_time
  | CATEGORIES_LABEL category_names
  ;

simmerix_body
  : optional_byline required_servings ingredient_lines directions nutrition
  ;

cookbook_usa_body
  : ingredient_lines directions
  ;

/* Serves and from-servings. */
serves_body
  : serves_categories required_servings required_time notes ingredient_lines directions
    optional_byline
  ;
serves_categories
  : %empty
  | CATEGORIES_LABEL category_names
  | error                 { parser->SetImportStatus(kErrorInvalidCategory); }
  ;

comma_delimited_body
  : required_servings category_list ingredient_lines directions
  ;
category_list
  : %empty
  | category_list CATEGORY            { parser->AddCategory($2); }
  | category_list error               { parser->SetImportStatus(kErrorInvalidCategory); }
  ;

servings_keywords_body
  : required_servings required_time optional_byline ingredient_lines directions notes
  ;

recipe_servings_body
  : required_servings required_time ingredient_lines directions
  ;

/* The bar layout: its first line gives the servings. */
bar_body
  : bar_servings notes ingredient_lines directions nutrition bar_categories
  ;
bar_servings
  : NUMBER                { parser->SetServingSize(ToServings($1)); }
  | amount name_part LINE_END   {
      parser->SetServingSize(ToServings(WholeAmount($1)));
      std::free($1); std::free($2.fName); std::free($2.fPrepMethod);
      parser->fMeasureRange.reset();
    }
  | amount measure_phrase name_part LINE_END   {
      parser->SetImportStatus(kErrorInvalidServingSize);
      std::free($1); std::free($2); std::free($3.fName); std::free($3.fPrepMethod);
      parser->fMeasureRange.reset();
    }
  | amount size_phrase name_part LINE_END   {
      parser->SetImportStatus(kErrorInvalidServingSize);
      std::free($1); std::free($2); std::free($3.fName); std::free($3.fPrepMethod);
      parser->fMeasureRange.reset();
    }
  | name_part LINE_END    {
      parser->SetImportStatus(kErrorInvalidServingSize);
      std::free($1.fName); std::free($1.fPrepMethod);
      parser->fMeasureRange.reset();
    }
  | %empty                { parser->SetImportStatus(kErrorInvalidServingSize); }
  | error                 { parser->SetImportStatus(kErrorInvalidServingSize); }
  ;
bar_categories
  : %empty
  | bar_categories CATEGORIES_LABEL category_names
  ;

at_sign_body
  : notes ingredient_lines directions
  ;

/* ---- Sections shared by the layouts. ---- */

byline
  : BYLINE_LABEL REST_TEXT              { parser->SetSource($2); }
  ;
optional_byline
  : byline
  | %empty                { parser->SetImportStatus(kErrorMissingByLine); }
  | error                 { parser->SetImportStatus(kErrorMissingByLine); }
  ;
servings
  : SERVINGS_LABEL NUMBER               { parser->SetServingSize(ToServings($2)); }
  ;
required_servings
  : servings
  | %empty                { parser->SetImportStatus(kErrorInvalidServingSize); }
  | error                 { parser->SetImportStatus(kErrorInvalidServingSize); }
  ;
prep_time
  : PREP_LABEL time_value time_unit     { parser->SetPrepTime(Minutes($2, $3)); }
  ;
required_time
  : prep_time
  | %empty                { parser->SetImportStatus(kErrorInvalidPrepTime); }
  | error                 { parser->SetImportStatus(kErrorInvalidPrepTime); }
  ;
time_value
  : %empty                              { $$ = 0; }
  | NUMBER                              { $$ = $1; }
  | NUMBER SLASH NUMBER                 { $$ = Fraction($1, $3); }
  | NUMBER NUMBER SLASH NUMBER          { $$ = $1 + ($4 != 0 ? Fraction($2, $4) : 0); }
  | NUMBER COLON NUMBER                 { $$ = $1 * 60.0 + $3; }
  | COLON NUMBER                        { $$ = $2; }
  ;
time_unit
  : %empty                { $$ = 1; }
  | MINUTES               { $$ = 1; }
  | HOURS                 { $$ = 60; }
  | DAYS                  { $$ = 60 * 24; }
  ;
category_names
  : %empty
  | category_names CATEGORY             { parser->AddCategory($2); }
  ;
directions
  : %empty
  | DIRECTIONS_TEXT       { parser->SetDirections($1); }
  ;
notes
  : %empty
  | NOTES_TEXT            { parser->SetNotes($1); }
  ;
nutrition
  : %empty
  | NUTRITION_TEXT        { parser->SetNutritionInfo($1); }
  ;

/* ---- Ingredient lines: [amount] [size or container phrase] [measure phrase] name part. ---- */

ingredient_lines
  : %empty
  | ingredient_lines ingredient_line
  ;
ingredient_line
  : { parser->BeginRow(); } line_body LINE_END    { parser->fMeasureRange.reset(); }
  | LINE_END              { parser->BeginRow(); }
  | INGREDIENT_ENTRY      {
      parser->BeginRow();
      AddEntry(parser, $1);
      parser->EndRow($1->fColumn);
      lexer->ReleaseEntryBlock($1);
      parser->fMeasureRange.reset();
    }
  | error LINE_END        { parser->SetImportStatus(kErrorInvalidIngredient); parser->fMeasureRange.reset(); }
  ;
line_body
  : name_part                             { AddLine(parser, nullptr, nullptr, $1); }
  | amount name_part                      { AddLine(parser, $1, nullptr, $2); }
  | size_phrase name_part                 { AddLine(parser, nullptr, $1, $2); }
  | amount size_phrase name_part          { AddLine(parser, $1, $2, $3); }
  | amount unit size_phrase name_part     {
      $4.fPrepMethod = Concatenate(AddParenthesis(Concatenate($1, $2)), $4.fPrepMethod);
      AddLine(parser, nullptr, $3, $4);
    }
  | amount AMOUNT unit name_part          { AddLine(parser, $1, Concatenate($2, $3), $4); }
  | amount PAREN_TEXT size_phrase name_part   {
      $4.fPrepMethod = Concatenate($2, $4.fPrepMethod);
      AddLine(parser, $1, $3, $4);
    }
  | amount AMOUNT unit size_phrase name_part  {
      $5.fPrepMethod = Concatenate(AddParenthesis(Concatenate($2, $3)), $5.fPrepMethod);
      AddLine(parser, $1, $4, $5);
    }
  | measure_phrase name_part              { AddLine(parser, nullptr, $1, $2); }
  | amount measure_phrase name_part       { AddLine(parser, $1, $2, $3); }
  /* The name part fails after a measure or size phrase: the line keeps what it had. */
  | measure_phrase error                  {
      parser->SetImportStatus(kErrorInvalidIngredient);
      parser->AddIngredient(nullptr, $1, nullptr, MarkString(nullptr));
    }
  | amount measure_phrase error           {
      parser->SetImportStatus(kErrorInvalidIngredient);
      parser->AddIngredient($1, $2, nullptr, MarkString(nullptr));
    }
  | size_phrase error                     {
      parser->SetImportStatus(kErrorInvalidIngredient);
      parser->AddIngredient(nullptr, $1, nullptr, MarkString(nullptr));
    }
  | amount size_phrase error              {
      parser->SetImportStatus(kErrorInvalidIngredient);
      parser->AddIngredient($1, $2, nullptr, MarkString(nullptr));
    }
  | amount unit size_phrase error         {
      parser->AddIngredient(nullptr, Concatenate(Concatenate($1, $2), $3), nullptr, MarkString(nullptr));
    }
  | amount AMOUNT unit size_phrase error  {
      parser->AddIngredient($1, Concatenate(Concatenate($2, $3), $4), nullptr, MarkString(nullptr));
    }
  /* The measure part fails before the name part. */
  | amount error name_part                {
      parser->SetImportStatus(kErrorInvalidMeasure);
      parser->AddIngredient($1, nullptr, $3.fName, MarkString($3.fPrepMethod));
    }
  ;
amount
  : AMOUNT                { $$ = $1; }
  | AMOUNT OR_TO AMOUNT   { SetMeasureRange(parser, $1, $3); std::free($3); $$ = $1; }
  ;
unit
  : MEASURE               { $$ = $1; }
  | LENGTH_UNIT           { $$ = $1; }
  ;
measure_phrase
  : unit                  { $$ = $1; }
  | LARGE_SMALL MEASURE   { std::free($1); $$ = $2; }
  | QUALIFIER MEASURE     { std::free($1); $$ = $2; }
  | MEASURE_COLUMN        { $$ = $1; }
  ;
size_phrase
  : joined_word           { $$ = $1; }
  | DOZEN                 { $$ = $1; }
  | DIMENSION             { $$ = $1; }
  | DIMENSION LENGTH_UNIT { $$ = Concatenate($1, $2); }
  | size_words            { $$ = $1; }
  | size_words joined_word  { $$ = Concatenate($1, $2); }
  | CONTAINER AMOUNT MEASURE  { $$ = Concatenate(Concatenate($1, $2), $3); }
  ;
joined_word
  : CONTAINER             { $$ = $1; }
  | PIECE                 { $$ = $1; }
  | BUNCH                 { $$ = $1; }
  | CUT                   { $$ = $1; }
  ;
size_words
  : size_word             { $$ = $1; }
  | size_word size_word   { $$ = Concatenate($1, $2); }
  ;
size_word
  : SIZE_WORD             { $$ = $1; }
  | LARGE_SMALL           { $$ = $1; }
  | DIMENSION_WORD        { $$ = $1; }
  ;
name_part
  : name_core                       { $$ = NamePart(parser, nullptr, $1.fName, $1.fPrepMethod); }
  | PAREN_TEXT name_core            { $$ = NamePart(parser, $1, $2.fName, $2.fPrepMethod); }
  ;
name_core
  : INGREDIENT_NAME                 { $$ = IngredientInfo{$1, nullptr}; }
  | INGREDIENT_NAME PREP_TEXT       { $$ = IngredientInfo{$1, $2}; }
  | PREP_TEXT INGREDIENT_NAME       { $$ = IngredientInfo{$2, $1}; }
  ;

%%
