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

#include "translator/impkwx.h"
#include "translator/lexer.h"
#include "translator/parser.h"
#include "translator/translator.h"

int impkwx_yylex(IMPKWX_YYSTYPE* value, impkwx::CLexer* lexer);

// The grammar's own messages are shown nowhere.
static void impkwx_yyerror(impkwx::CParser*, impkwx::CLexer*, const char*) {}

// A parse deeper than this gives up.
#define YYINITDEPTH 200
#define YYMAXDEPTH 200
}

%define api.prefix {impkwx_yy}
%define api.pure full
%define api.value.type {impkwx::CTokenValue}
%parse-param {impkwx::CParser* parser} {impkwx::CLexer* lexer}
%lex-param {impkwx::CLexer* lexer}

/* 257, an unexpected character, is the generated parser's undefined token. */
%token LAYOUT_NONE 258
%token <type> HEADER_OWN_EXPORT 259 HEADER_MEAL_MASTER 260 HEADER_SIMMERIX 261
%token <type> HEADER_COOKBOOK_USA 262 HEADER_TITLE_TAG 263 HEADER_MICRO_KITCHEN 264
%token <type> HEADER_COMMA_DELIMITED 265 HEADER_SERVES 266 HEADER_MICROCOOK 267
%token <type> HEADER_SERVINGS_KEYWORDS 268 HEADER_RECIPE_SERVINGS 269 HEADER_BAR 270
%token <type> HEADER_AT_SIGN 271
%token LAYOUT_OWN_EXPORT 300 LAYOUT_MEAL_MASTER 301 LAYOUT_SIMMERIX 302
%token LAYOUT_COOKBOOK_USA 303 LAYOUT_TITLE_TAG 304 LAYOUT_MICRO_KITCHEN 305
%token LAYOUT_COMMA_DELIMITED 306 LAYOUT_SERVES 307 LAYOUT_MICROCOOK 308
%token LAYOUT_SERVINGS_KEYWORDS 309 LAYOUT_RECIPE_SERVINGS 310 LAYOUT_BAR 311
%token LAYOUT_AT_SIGN 312
%token <text> RECIPE_TITLE 313

%type <type> header_token

%destructor { std::free($$); } <text>

%%

input
  : header_list
  | recipe
  | error                 { parser->SetImportStatus(kErrorBadImportFormat); YYABORT; }
  ;

/* The header scan. */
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

/* One recipe: the layout token that the scanner gives at the recipe's start, then the
   layout's body. */
recipe
  : LAYOUT_OWN_EXPORT
  | LAYOUT_MEAL_MASTER
  | LAYOUT_SIMMERIX
  | LAYOUT_COOKBOOK_USA
  | LAYOUT_TITLE_TAG
  | LAYOUT_MICRO_KITCHEN
  | LAYOUT_COMMA_DELIMITED
  | LAYOUT_SERVES
  | LAYOUT_MICROCOOK
  | LAYOUT_SERVINGS_KEYWORDS
  | LAYOUT_RECIPE_SERVINGS
  | LAYOUT_BAR
  | LAYOUT_AT_SIGN
  ;

%%
