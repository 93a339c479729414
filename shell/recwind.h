#pragma once
// TRecipeWindow: the recipe editor, one document window per open recipe. The edit view holds
// name, author, preparation time, servings, the picture thumbnail, a 100-row ingredient grid with
// unit, food and preparation drop-downs, and a notebook with directions, notes and categories
// over the suggested wine and serving ideas; the page view draws the recipe as it prints through
// the current recipe design. The window owns its own copy of the record: the controls are the
// working copy, written back into the record by TransferHeader and TransferLines whenever
// someone else reads it (saving, printing, analysis, copying). Storing, deleting, scaling,
// pictures and linking lines with foods are in recsave.cpp.
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/recipe.h"
#include "shell/dispatch.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace kb::controls {
class TEditGrid;
class THListBox;
}  // namespace kb::controls

namespace kb::shell {

class TRecipePageBox;

// Makes recipe windows for the dispatch (installed by InstallRecipeCommands).
QWidget* MakeRecipeWindow(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow,
                          std::unique_ptr<engine::Recipe> record, int recipeNumber);

class TRecipeWindow : public QWidget, public RecipeWindowLink {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 29;
  static constexpr int kPictureHelpContext = 36;

  // With a record and a number above 0 the window takes the record over; number 0 makes a new,
  // empty recipe (the record is ignored).
  TRecipeWindow(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow, std::unique_ptr<engine::Recipe> record,
                int recipeNumber, QWidget* parent = nullptr);
  ~TRecipeWindow() override;

  // Controls.
  QStackedWidget* ViewNotebook;
  QLabel *lbRecipeName, *lbRecipeBy, *lbPrepTime, *lbServes;
  QLabel *lbAmount, *lbUnit, *lbIngredient, *lbPrepMethod;
  QLineEdit *edRecName, *edRecBy, *edPrepTime, *edServes;
  QWidget* imThumb;
  controls::TEditGrid* ingrList;
  controls::THListBox *lstUnit, *lstIngred, *lstPrep;
  QFrame* panSplit;
  QStackedWidget* Notebook1;
  QPlainTextEdit *memDirections, *memNotes;
  QListWidget* lbCateg;
  QTabBar* TabSet1;
  QLabel *lbSugWine, *lbServIdeas;
  QLineEdit *edSugWine, *edServIdeas;
  QScrollArea* FullViewScroll;
  TRecipePageBox* FullViewBox;
  QCheckBox* ZoomInCB;
  QLabel* lbTemplate;
  QPushButton *bbFullView, *bbSave, *bbClose;
  QComboBox* RecipeTemplateCb;

  // RecipeWindowLink.
  engine::TCookbook* Cookbook() const override { return cookbook_; }
  TCookbookWindow* CookbookWindow() const override { return cookbookWindow_; }
  int RecipeNumber() const override { return recipeNumber_; }
  void SetRecipeNumber(int number) override { recipeNumber_ = number; }
  engine::Recipe& RecipeRecord() override { return *recipe_; }
  void TransferHeader(int direction) override;
  void TransferLines(int firstLine, int count, int direction) override;
  void SetColor(int32_t color) override;
  void MarkUnmodified() override;
  void RefreshViews() override;
  void MoveSplitTo(int position) override;

  // DocumentWindow.
  bool CloseQuery() override;
  void FillMenuContext(MenuContext& context) const override;

  bool Modified() const { return modified_; }
  bool InPageView() const { return inPageView_; }
  bool Loading() const { return loading_; }
  int32_t Color() const { return color_; }
  int SplitTop() const;

  void MarkModified();
  // The New Recipe command's title: cut to 80, trimmed, then to 60; the modified state stays.
  void SetTitle(std::string_view text);
  void ShowPageView(bool on);
  void FillCategoryList() override;
  // Rows of a block selection wider than one column; 0 for the plain cell cursor.
  int SelectedLineCount();
  void CutLines();
  void CopyLines();
  void ClearRow(int row);
  void InsertBlankRow(int row);
  // Deletes the selected rows as one undo step.
  void DeleteRows();
  void FocusFirstCell();
  void FocusNotesPage();
  // Commits the grid and the header (false when the servings text is no whole number: the
  // error has been shown and the caller stops).
  bool CommitControls();

  // Storing and pictures (recsave.cpp).
  bool ValidateName();
  bool SaveToCookbook();
  void SaveUnderNewName();
  void StoreAsFoodItem();
  void DeleteFromCookbook();
  void ScaleServings();
  void AttachPicture();
  void RemovePicture();
  bool ScalePicture();
  bool HasPicture() const { return recipe_->HasPicture(); }
  void LinkWithFood();
  void ChangeUnits();

  // Handlers.
  void bbSaveClick();
  void bbFullViewClick();
  void ZoomInCBClick();
  void RecipeTemplateCbClick();
  void lbCategClick(int current);
  void TabSet1Click(int index);

  // The questions the window asks, replaceable (tests answer them): a text for an input box
  // (false for Cancel) and which file to take a picture from (empty for Cancel).
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& text, int maxLength)>
      AskText;
  std::function<std::string()> AskPictureFile;
  // The picture scaling question: true for OK with the settings changed.
  std::function<bool(std::array<uint8_t, engine::kPictureSettingsSize>& settings, const engine::Recipe& picture)>
      AskPictureScaling;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TRecipePageBox;
  void FormCreate();
  void BuildControls();
  void ConnectHandlers();
  void FormActivate();
  void FormDeactivate();
  void LayOut();
  void PlaceInCascade();
  void InformationChange(QObject* sender);
  void EditKeyPress(QLineEdit* edit);
  void ingrListCellExit(int col, int row);
  void ingrListEditChange();
  bool ingrListKeyDown(int& key, Qt::KeyboardModifiers shift);
  void ingrListMouseDown(Qt::MouseButton button, int x, int y);
  void ingrListDrawCell(int col, int row, const QRect& rect);
  void PaintThumbnail(QPainter& painter);
  void SetCategoryListColour();
  void StoreWindowSize();
  void UpdateTitleCaption();
  void SelectDesignName();
  bool AllRowsEmptyFrom(int row) const;
  void ShowServingsError(const std::string& text);
  // Edits -> record; false (after the error box) when the servings text is no whole number.
  bool StoreHeader();
  bool AskTextDefault(const std::string& caption, const std::string& prompt, std::string& text, int maxLength);
  std::string AskPictureFileDefault();
  void AutoScrollGrid();
  bool RowDragEvent(QObject* watched, QEvent* event);
  bool RunPictureScaling(std::array<uint8_t, engine::kPictureSettingsSize>& settings, const engine::Recipe& picture);

  engine::TCookbook* cookbook_;
  TCookbookWindow* cookbookWindow_;
  std::unique_ptr<engine::Recipe> recipe_;
  int recipeNumber_;
  int32_t color_ = 0;
  bool loading_ = true;
  bool modified_ = false;
  bool inPageView_ = false;
  bool cellEdited_ = false;
  bool zoomOffered_ = false;
  double zoomFactor_ = 1;
  bool placed_ = false;
  bool active_ = false;
  int splitTop_ = 185;
  int categorySelectionCount_ = 0;
  std::vector<uint16_t> categoryItemIds_;
  bool fillingCategories_ = false;
  QSize lastClientSize_;
  QSize wantedSize_;
  QTimer* autoScroll_ = nullptr;
  int scrollDirection_ = 0;
  std::map<QObject*, int> dragDirections_;
};

// The page view's paint box: the recipe laid out through the current design.
class TRecipePageBox : public QWidget {
  Q_OBJECT

 public:
  explicit TRecipePageBox(TRecipeWindow& window, QWidget* parent);
  // Pages of the last layout (the cache replays without telling).
  int pages = 1;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TRecipeWindow& window_;
};

}  // namespace kb::shell
