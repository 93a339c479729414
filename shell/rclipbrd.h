#pragma once
// TRecipeClipboard: the document window of the recipe clipboard, the program's own list of
// recipes gathered from any number of cookbooks (by Add to Clipboard, by drops from cookbook
// windows and by the recipe search). It opens the recipes, removes lines, and deletes the
// recipes of its lines from their cookbooks. There is at most one; the collection it lists
// (TRClipboardData, shell/rclipdata.h) lives from the main window's first paint to its close
// query, and the cookbook windows reach both through RecipeClipboardSide (shell/rclipside.h).
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "base/lists.h"
#include "shell/docwindow.h"
#include "shell/rclipdata.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kb::engine {
class TCookbook;
}

namespace kb::controls {
class TCustomHListBox;
class THListBox;
}  // namespace kb::controls

namespace kb::shell {

// --- Plain decisions --------------------------------------------------------------------------

// "x recipes selected of y listed".
std::string ClipboardStatus(int selected, int listed);

// Where the controls go for a client area of `width` x `height` (the form `outerWidth` wide).
struct ClipboardLayout {
  int openLeft = 0, removeLeft = 0, bevelWidth = 0, labelWidth = 0, listWidth = 0, listHeight = 0;
};
ClipboardLayout LayOutRecipeClipboard(int width, int height, int outerWidth);

// Where the recorded cookbook file of clipboard lines is: the file itself when it is open or
// exists, else a cookbook of that file name among the found ones (title, TAB, path). `moved`
// tells the second case; false when it is nowhere.
bool ResolveRecordedCookbook(const std::string& file, bool isOpen, bool exists, const THStrings& found,
                             std::string& path, bool& moved);

// A line of the clipboard window as the other windows read it.
struct ClipboardItem {
  int number = -1;    // the cookbook number, -1 for a line without one
  std::string entry;  // the line's text (title, TAB, number)
  std::string title;  // the recipe title
  std::string cookbookTitle;
  std::string cookbookFile;
};

// --- The window -------------------------------------------------------------------------------

class TRecipeClipboard : public QWidget, public DocumentWindow {
  Q_OBJECT

 public:
  explicit TRecipeClipboard(TRClipboardData& data, QWidget* parent = nullptr);
  ~TRecipeClipboard() override;

  static constexpr int kHelpContext = 26;

  QFrame* Bevel1;
  QLabel* lbListed;
  QPushButton* RemoveBtn;
  QPushButton* OpenBtn;
  controls::THListBox* RecipeBox;

  int Kind() const override { return kRecipeClipboardWindow; }
  void FillMenuContext(MenuContext& context) const override;

  TRClipboardData& Data() const { return data_; }
  // Line `line`: its cookbook number, entry text, cookbook title and file.
  ClipboardItem GetItem(int line) const;
  // The selected lines, in list order (for printing, export, analysis, mail and copies).
  std::vector<ClipboardItem> SelectedItems() const;
  std::vector<int> SelectedLines() const;

  void BeginAdd(int count, const engine::TCookbook& cookbook);
  bool AddRecipe(std::string_view title);
  void FillList();
  void ShowStatus();
  void SelectAll();
  void ClearAll();
  void DeleteClipboardRecipes();

  // Handlers.
  void OpenBtnClick();
  void RemoveBtnClick();
  void FormResize();
  void RecipeBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                         unsigned state);
  void RecipeBoxDragDrop(controls::TCustomHListBox& sender, QObject* source, int x, int y);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void StorePlace();

  TRClipboardData& data_;
  QPixmap itemBitmap_;
  bool closing_ = false;
  bool placed_ = false;
};

// --- The one clipboard ------------------------------------------------------------------------

// Reads the program folder's RCLIPBRD.DAT and installs the clipboard for the cookbook windows.
void CreateRecipeClipboardData();
// Closes the clipboard window, writes RCLIPBRD.DAT when the clipboard changed (and the program
// folder is reachable), and lets the clipboard go.
void FreeRecipeClipboardData();
TRClipboardData* RecipeClipboardData();

// The recipe clipboard window, or nullptr when it is not open.
TRecipeClipboard* RecipeClipboardWindow();
// The window, made when there is none (nullptr when there is no clipboard or it cannot be made).
TRecipeClipboard* GetRecipeClipboardWindow();
// The window made when needed, restored from an icon and brought to the front.
TRecipeClipboard* ShowRecipeClipboardWindow();
// Repaints the recipe lists of every cookbook window (their clipboard marks).
void RefreshCookbookRecipeLists();

}  // namespace kb::shell
