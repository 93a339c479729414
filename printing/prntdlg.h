#pragma once
// "Print": the print dialog of the Print command, and PrintActiveWindow, the command's entry
// point for a recipe window, a cookbook window's selection or the recipe clipboard. The window
// side describes what it prints in a RecipePrintRequest; the pages themselves are laid out by
// printing/printdrivers.h. The dialog's choices go to the settings record as it closes.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "printing/printdrivers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace kb::engine {
class TCookbook;
}

namespace kb::printing {

// What the print dialogs need of the main window: its Page Setup command and help.
struct PrintDialogHooks {
  std::function<void()> pageSetup;
  std::function<void(int)> showHelp;
};
PrintDialogHooks& PrintHooks();

class TPrintDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 151;
  enum NotebookPage { kRecipePage = 0, kMenuPage = 1 };

  // `recipeWindows` is the number of open recipe windows.
  explicit TPrintDlg(int recipeWindows, QWidget* parent = nullptr);

  // Shows `page` of the notebook, or hides the notebook (-1) so the boxes below move up.
  void ShowNotebookPage(int page);

  QLabel* PrinterName;
  QLabel* PaperType;
  QLabel* NameLb;
  QLabel* Copies;
  QLineEdit* CopiesEd;
  QCheckBox* IncludeNutritionInformation;
  QRadioButton* CompleteNutr;
  QRadioButton* BriefNutr;
  QStackedWidget* Notebook1;
  QCheckBox* PrintAllOpenRecipes;
  QCheckBox* IncludeRecipes;
  QCheckBox* PrintTitlePage;
  QCheckBox* IncludeShoppingList;
  QCheckBox* PrintPageNumbers;
  QCheckBox* OneRecipePerPage;
  QPushButton* bnOk;
  QPushButton* bbPreview;
  QPushButton* bbSetup;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  void FormCreate(int recipeWindows);
  void bnOkClick();
  void bbPreviewClick();
  void bbSetupClick();
  void IncludeNutritionInformationClick();
  void CompleteNutrClick();
  void bnHelpClick();

  // The choices as the drivers take them (after the dialog closed with 1 or 6).
  PrintChoices Choices() const;

 private:
  void ShowPrinterAndPaper();
};

// What PrintActiveWindow prints.
struct RecipePrintRequest {
  enum Kind { kRecipeWindow, kCookbookWindow, kRecipeClipboard };
  Kind kind = kRecipeWindow;
  // A recipe window: its record with the window's edits written in (it stays the window's),
  // and every open recipe window from the last window-list child to the first, each answering
  // its record after writing its edits in.
  engine::Recipe* recipe = nullptr;
  std::vector<std::function<engine::Recipe*()>> openRecipeWindows;
  // A cookbook window: its cookbook and the index positions of its selected rows, in order.
  engine::TCookbook* cookbook = nullptr;
  std::vector<int> selectedPositions;
  // The recipe clipboard: its selected lines, in order.
  std::vector<ClipboardRecipe> clipboardLines;
};

// The Print command for a recipe window, a cookbook window or the recipe clipboard: the print
// dialog, the title page, then the job (printed, or recorded and previewed).
void PrintActiveWindow(const RecipePrintRequest& request, QWidget* owner);

}  // namespace kb::printing
