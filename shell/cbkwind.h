#pragma once
// TCookbookWindow: the document window of one open cookbook. On the left the cookbook's
// categories ("All Recipes" first), on the right the recipes of the selected categories in title
// order. It opens recipes in recipe windows, puts them on the recipe clipboard, deletes them,
// gives many recipes categories at once, and takes recipe copies: recipes dragged from another
// cookbook window or from the recipe clipboard window, or pasted as recipe references, are
// copied into its cookbook, with one decision for titles that exist already. The dispatch makes
// the window and links it to its cookbook; closing the window closes the cookbook.
//
// The lists hold no text: each recipe item carries its slot in the cookbook's title index, each
// category item its position in the category table.
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cookbookformat.h"
#include "engine/cookbookobserver.h"
#include "shell/docwindow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kb::engine {
class TCookbook;
struct Recipe;
}  // namespace kb::engine

namespace kb::controls {
class TCustomHListBox;
class THListBox;
}  // namespace kb::controls

namespace kb::shell {

class TCorruptedRecipes;

// --- Plain decisions --------------------------------------------------------------------------

// "x recipe(s) selected of y listed".
std::string ListedLabel(int selected, int listed);

// Whether a recipe is listed: every recipe with `allRecipes`, else one whose category ids (up
// to the first 0) meet the filter.
bool RecipeListed(const engine::CategoryIds& ids, const std::bitset<engine::kCategoryMapSize>& filter, bool allRecipes);

// Where the controls go for a client area of `width` x `height`.
struct CookbookWindowLayout {
  int openLeft = 0, addClipLeft = 0, categorizeLeft = 0;
  int bevelWidth = 0, labelWidth = 0;
  int categoryWidth = 0, categoryHeight = 0;
  int recipeLeft = 0, recipeWidth = 0, recipeHeight = 0;
};
CookbookWindowLayout LayOutCookbookWindow(int width, int height);

// The place of a new cookbook window in the cascade: `index` is the cascade index of all
// cookbook windows (0 again with fewer than two registered cookbooks, or when the place would
// come too near the client area's right or bottom edge).
QPoint CascadePlace(int& index, int registeredCookbooks, QSize window, QSize client, int stepX, int stepY);

// A stored window size; at most 100 wide or 80 high gives 512 x 430.
QSize CookbookWindowSize(int storedWidth, int storedHeight);

// Category states of the assignment, one per category table position 1..200 (index 0 unused):
// 2 carried by all the recipes, 1 by some, 0 by none; what the assignment dialog edits.
using CategoryStates = std::array<uint8_t, engine::kMaxCategories + 1>;
CategoryStates InitialCategoryStates(const engine::TCookbook& cookbook, const std::vector<int>& recipeSlots);
// A recipe's ids after the assignment: ids going from all are removed (the rest move up), ids
// going to all are added in the first free slot when not there (no room: not added). True when
// anything changed.
bool ApplyCategoryStates(engine::CategoryIds& ids, const engine::CategoryTable& categories, int categoryCount,
                         const CategoryStates& initial, const CategoryStates& edited);
// Adds `id` in the first slot that is 0 or holds it already; false when all ten hold others.
bool AddCategoryId(engine::CategoryIds& ids, uint16_t id);

// One recipe reference of the clipboard's recipe format: a cookbook file and a recipe title.
struct RecipeReference {
  std::string cookbookFile;
  std::string title;
};
// The recipe format's block: a 16-bit count, then per recipe the cookbook file, TAB, the title,
// TAB; a NUL or the end of the block ends it. `count` is the block's own count.
std::vector<RecipeReference> ReadRecipeReferences(const std::string& block, int& count);

// The cookbook window a list (or any control) of it belongs to, or nullptr.
class TCookbookWindow* CookbookWindowOf(const QObject* control);

// True when the clipboard offers recipe references (export text alone cannot be pasted).
bool CanPasteRecipes();

// --- The window -------------------------------------------------------------------------------

// What the Categorize button asks through the category assignment dialog: true on OK, with the
// edited states. The category editor installs it; without one the button does nothing.
// Category edits made on the way move both state arrays with their categories.
using AssignCategoriesDialog = std::function<bool(engine::TCookbook& cookbook, class TCookbookWindow& window,
                                                  CategoryStates& states, CategoryStates& initial)>;
AssignCategoriesDialog SetAssignCategoriesDialog(AssignCategoriesDialog dialog);

// The answer to a title that is in the target cookbook already, asked once per copy.
enum class TitleClash { Undecided, Rename, Replace, Skip };

class TCookbookWindow : public QWidget, public DocumentWindow, public engine::CookbookWindowLink {
  Q_OBJECT

 public:
  // The window of `cookbook` (not owned; closed through the registry when the window goes).
  explicit TCookbookWindow(engine::TCookbook& cookbook, QWidget* parent = nullptr);
  ~TCookbookWindow() override;

  static constexpr int kHelpContext = 19;

  QFrame* Bevel1;
  QLabel* lbListed;
  controls::THListBox* CategoryBox;
  controls::THListBox* RecipeBox;
  QPushButton* CategorizeBtn;
  QPushButton* AddClipBtn;
  QPushButton* OpenBtn;

  engine::TCookbook* Cookbook() const { return cookbook_; }
  int32_t Color() const { return color_; }
  // The colour of both lists and of every recipe window of the cookbook.
  void SetCookbookColor(int32_t color);

  int Kind() const override { return kCookbookWindow; }
  void FillMenuContext(MenuContext& context) const override;
  void SetCookbookCaption(std::string_view title) override;
  // Recounts the categories and rebuilds both lists, keeping the category selection, the top
  // item and the current item.
  void RefreshCookbookWindow() override;

  // Lists the recipes of the selected categories.
  void FilterRecipeList();
  // The selection label and the three buttons; then the menu-state pass.
  void UpdateSelectionLabel();
  // The slots of the selected recipes, in list order.
  std::vector<int> SelectedSlots() const;
  // The slot of recipe item `index`.
  int SlotOf(int index) const;
  // The category item framed as the drop target, -1 for none.
  int DropHighlightItem() const { return dropHighlightItem_; }

  // The main window's commands on this window.
  void DeleteSelectedRecipes();
  void SelectAllRecipes();
  void PasteRecipes();

  // Copies recipes into this cookbook: from `source` (a list of another cookbook window or of
  // the recipe clipboard window) or, with none, from the clipboard's recipe references; each
  // copy gets the category `targetCategoryId` as well when it is not 0.
  void CopyRecipes(QObject* source, int targetCategoryId);

  // Handlers.
  void FormResize();
  void CategoryBoxClick();
  void RecipeBoxClick();
  void OpenBtnClick();
  void AddClipBtnClick();
  void CategorizeBtnClick();
  void CategoryBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                           unsigned state);
  void RecipeBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                         unsigned state);
  void CategoryBoxDragOver(controls::TCustomHListBox& sender, QObject* source, int x, int y, int state, bool& accept);
  void CategoryBoxDragDrop(controls::TCustomHListBox& sender, QObject* source, int x, int y);
  void RecipeBoxDragDrop(controls::TCustomHListBox& sender, QObject* source, int x, int y);
  void FormDragOver();
  void CategoryBoxMouseDown(controls::TCustomHListBox& list);
  void CategoryBoxMouseUp(controls::TCustomHListBox& list);
  // Removes the frame of the drop target.
  void RemoveDropHighlight();

  // The copy's questions, replaceable (tests answer them): the clash decision, and a new title
  // for a clashing recipe (false for Cancel).
  std::function<TitleClash()> AskTitleClash;
  std::function<bool(std::string& title)> AskNewTitle;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;

 private:
  struct CopyRun;
  void FormCreate();
  void FormShow();
  void PlaceInCascade();
  void SetDropHighlight(int item);
  void DrawDropFrame(int item);
  void ReselectSlots(const std::vector<int>& recipeSlots);
  void DropOnOwnCategory(uint16_t id);
  bool CopyFromCookbookWindow(CopyRun& run, TCookbookWindow& owner, bool all);
  bool CopyFromRecipeClipboard(CopyRun& run, bool all);
  bool CopyFromReferences(CopyRun& run, const std::vector<RecipeReference>& references);
  // Fetches a recipe of `source` by title and copies it; false when the copy must end.
  bool FetchAndCopy(CopyRun& run, engine::TCookbook& source, const std::string& title);
  // Stores a copy of `recipe`, whose categories are named `categories` in its own cookbook.
  bool CopyOneRecipe(CopyRun& run, const std::vector<std::string>& categories, const engine::Recipe& recipe);
  void ResolveTitleClash(CopyRun& run, engine::Recipe& recipe, int& targetNumber, bool& store);
  bool DeleteEmptyCategories();

  engine::TCookbook* cookbook_;
  bool destroying_ = false;
  bool placed_ = false;
  std::bitset<engine::kCategoryMapSize> categoryFilter_;
  // The category id of each row of the category list as last filled (0 for All Recipes), so a
  // refill keeps the same categories selected when others come in between.
  std::vector<int> shownCategoryIds_;
  std::array<QPixmap, 6> bitmaps_;  // B2, B3, B1, B4, B5, B8
  controls::THListBox* dropHighlightList_ = nullptr;
  int dropHighlightItem_ = -1;
  int32_t color_;
  std::vector<int> rememberedSelection_;
};

}  // namespace kb::shell
