/*
 * Asks how to print the recipes of the active window and starts the job. PrintActiveWindow checks
 * the request, runs a TPrintDlg, copies its answers and destroys it, then wraps the recipes of a
 * window, cookbook or clipboard in a source for RunRecipePrintJob. The dialog's result carries the
 * decision: mrOk prints, mrYes previews. Settings are written at different moments, some by the
 * dialog's own handlers and the rest only once the print is confirmed.
 */
#include "printing/prntdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/settings.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/papertypes.h"
#include "printing/printer.h"
#include "printing/prntitledlg.h"
#include "printing/qtcanvas.h"

namespace kb::printing {

namespace {

constexpr int kNoPrinterMessage = 32;

// Adding the box to the page's layout also moves it from the dialog to the page, so it shows and
// hides with that page.
QWidget* NotebookSheet(QWidget* parent, QCheckBox* box) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  return page;
}

}  // namespace

// The one set of hooks, built on first use and returned by reference so that it can be filled in.
// Its functions may be empty, so callers test them before the call.
PrintDialogHooks& PrintHooks() {
  static PrintDialogHooks hooks;
  return hooks;
}

TPrintDlg::TPrintDlg(int recipeWindows, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Print"));
  setFont(QtFontFor({"Arial", 8, fsBold, 0}));
  PrinterName = new QLabel(this);
  PaperType = new QLabel(this);
  NameLb = new QLabel(this);
  NameLb->setAlignment(Qt::AlignCenter);
  NameLb->setWordWrap(true);
  Copies = new QLabel(QStringLiteral("Copies :"), this);
  CopiesEd = new QLineEdit(this);
  IncludeNutritionInformation = new QCheckBox(QStringLiteral("Include &Nutrition"), this);
  CompleteNutr = new QRadioButton(QStringLiteral("&Complete"), this);
  BriefNutr = new QRadioButton(QStringLiteral("&Brief"), this);
  Notebook1 = new QStackedWidget(this);
  PrintAllOpenRecipes = new QCheckBox(QStringLiteral("Print &All Open Recipes"), this);
  IncludeRecipes = new QCheckBox(QStringLiteral("Include &Recipes"), this);
  // The order of these two calls fixes the page numbers ShowNotebookPage takes: 0 for
  // PrintAllOpenRecipes, 1 for IncludeRecipes.
  Notebook1->addWidget(NotebookSheet(Notebook1, PrintAllOpenRecipes));
  Notebook1->addWidget(NotebookSheet(Notebook1, IncludeRecipes));
  PrintTitlePage = new QCheckBox(QStringLiteral("Print &Title Page"), this);
  IncludeShoppingList = new QCheckBox(QStringLiteral("Include &Shopping List"), this);
  PrintPageNumbers = new QCheckBox(QStringLiteral("N&umber Pages"), this);
  OneRecipePerPage = new QCheckBox(QStringLiteral("Start Recipes &on New Page"), this);
  bnOk = new QPushButton(QStringLiteral("&Print"), this);
  bnOk->setDefault(true);
  bbPreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
  bbSetup = new QPushButton(QStringLiteral("&Setup..."), this);
  bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PrinterName);
  layout->addWidget(PaperType);
  layout->addWidget(NameLb);
  auto* copies = new QHBoxLayout;
  copies->addWidget(Copies);
  copies->addWidget(CopiesEd);
  copies->addStretch();
  layout->addLayout(copies);
  auto* nutrition = new QHBoxLayout;
  nutrition->addWidget(IncludeNutritionInformation);
  nutrition->addWidget(CompleteNutr);
  nutrition->addWidget(BriefNutr);
  layout->addLayout(nutrition);
  layout->addWidget(Notebook1);
  for (QCheckBox* box : {PrintTitlePage, IncludeShoppingList, PrintPageNumbers, OneRecipePerPage}) {
    box->setFixedHeight(22);
    layout->addWidget(box);
  }
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {bnOk, bbPreview, bbSetup, bnCancel, bnHelp}) buttons->addWidget(button);
  layout->addLayout(buttons);

  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  connect(bbPreview, &QPushButton::clicked, this, [this] { bbPreviewClick(); });
  connect(bbSetup, &QPushButton::clicked, this, [this] { bbSetupClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, [this] { bnHelpClick(); });
  connect(IncludeNutritionInformation, &QCheckBox::toggled, this, [this] { IncludeNutritionInformationClick(); });
  // The clicked signal is not sent by setChecked, so FormCreate can show the saved choice without
  // storing it again.
  connect(CompleteNutr, &QRadioButton::clicked, this, [this] { CompleteNutrClick(); });
  connect(BriefNutr, &QRadioButton::clicked, this, [this] { CompleteNutrClick(); });
  FormCreate(recipeWindows);
}

// Runs once all widgets exist. The copies start at 1 each time, while the other starting values
// set here come from the settings or from what is available.
void TPrintDlg::FormCreate(int recipeWindows) {
  const engine::SettingsRecord& settings = engine::Settings();
  CopiesEd->setText(QStringLiteral("1"));
  PrintPageNumbers->setChecked(settings.printPageNumbers);
  OneRecipePerPage->setChecked(settings.oneRecipePerPage);
  PrintTitlePage->setChecked(settings.printTitlePage);
  ShowPrinterAndPaper();
  CompleteNutr->setEnabled(false);
  BriefNutr->setEnabled(false);
  CompleteNutr->setChecked(settings.printCompleteNutrition);
  BriefNutr->setChecked(!settings.printCompleteNutrition);
  // With a single recipe window open, printing all would be the same as printing this one, so the
  // box needs at least two.
  PrintAllOpenRecipes->setEnabled(recipeWindows > 1);
  PrintTitlePage->setEnabled(true);
  // A shopping list is made by the planning side's list window; without one there is none.
  IncludeShoppingList->setEnabled(static_cast<bool>(JobShoppingListMaker()));
}

void TPrintDlg::ShowPrinterAndPaper() {
  engine::SettingsRecord& settings = engine::Settings();
  Printer* printer = CurrentPrinter();
  PrinterName->setText(platform::ToQString(printer != nullptr ? printer->DeviceName() : std::string()));
  // Corrects the setting itself before the lookup, so the job started later also sees a valid
  // paper type.
  if (!ValidPaperType(settings.paperType)) settings.paperType = kPlainPaper;
  PaperType->setText(platform::ToQString(PaperTypeEntry(settings.paperType).name));
}

// A negative page hides the notebook and leaves its current page as it was.
void TPrintDlg::ShowNotebookPage(int page) {
  Notebook1->setVisible(page >= 0);
  if (page >= 0) Notebook1->setCurrentIndex(page);
}

// Page numbering is stored here, before the dialog closes, because PrintActiveWindow does not
// store it with the other settings.
void TPrintDlg::bnOkClick() {
  engine::Settings().printPageNumbers = PrintPageNumbers->isChecked();
  done(platform::mrOk);
}

void TPrintDlg::bbPreviewClick() {
  engine::Settings().printPageNumbers = PrintPageNumbers->isChecked();
  // mrYes is what tells PrintActiveWindow to preview; otherwise this matches the Print button.
  done(platform::mrYes);
}

void TPrintDlg::bbSetupClick() {
  if (PrintHooks().pageSetup) PrintHooks().pageSetup();
  // The page setup may have changed the printer or the paper, so both labels are read again.
  ShowPrinterAndPaper();
}

void TPrintDlg::IncludeNutritionInformationClick() {
  const bool on = IncludeNutritionInformation->isChecked();
  CompleteNutr->setEnabled(on);
  BriefNutr->setEnabled(on);
}

// Stored at the click, so cancelling the dialog does not undo it.
void TPrintDlg::CompleteNutrClick() { engine::Settings().printCompleteNutrition = CompleteNutr->isChecked(); }

void TPrintDlg::bnHelpClick() {
  if (PrintHooks().showHelp) PrintHooks().showHelp(kHelpContext);
}

// Must be called while the dialog exists. The shopping list counts only if its box is also
// enabled, so a check mark on a disabled box asks for nothing.
PrintChoices TPrintDlg::Choices() const {
  PrintChoices choices;
  choices.copies = CopiesFromText(platform::FromQString(CopiesEd->text()));
  choices.withNutrition = IncludeNutritionInformation->isChecked();
  choices.withShoppingList = IncludeShoppingList->isChecked() && IncludeShoppingList->isEnabled();
  choices.withRecipes = IncludeRecipes->isChecked();
  return choices;
}

// Returns without printing when no printer is usable, when the request lacks its recipe or
// cookbook, or when the user cancels.
void PrintActiveWindow(const RecipePrintRequest& request, QWidget* owner) {
  if (!PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  const bool recipeWindow = request.kind == RecipePrintRequest::kRecipeWindow;
  // These tests must precede the dialog, whose captions read the recipe's or cookbook's title. A
  // clipboard request needs neither pointer.
  if (recipeWindow && request.recipe == nullptr) return;
  if (request.kind == RecipePrintRequest::kCookbookWindow && request.cookbook == nullptr) return;

  // Held by a unique_ptr so that it can be destroyed before the job starts. The number of open
  // windows decides whether "Print All Open Recipes" is offered.
  auto dialog = std::make_unique<TPrintDlg>(static_cast<int>(request.openRecipeWindows.size()), owner);
  if (recipeWindow) {
    dialog->setWindowTitle(QStringLiteral("Print Recipe"));
    dialog->NameLb->setText(platform::ToQString("Recipe: " + request.recipe->title));
    dialog->ShowNotebookPage(TPrintDlg::kRecipePage);
  } else {
    dialog->setWindowTitle(QStringLiteral("Print Selected Recipes"));
    dialog->NameLb->setText(request.kind == RecipePrintRequest::kRecipeClipboard
                                ? QStringLiteral("Recipe Clipboard")
                                : platform::ToQString("Cookbook: " + ProperCase(request.cookbook->Title())));
    dialog->ShowNotebookPage(-1);
  }

  int result = dialog->exec();
  const bool allOpen = recipeWindow && dialog->PrintAllOpenRecipes->isChecked() &&
                       dialog->PrintAllOpenRecipes->isEnabled();
  // Asked for both Print and Preview but skipped after Cancel. Cancelling the title page cancels
  // the whole print, before the two settings below are changed.
  if (result != platform::mrCancel && AskTitlePage(dialog->PrintTitlePage->isChecked(), owner) == platform::mrCancel)
    result = platform::mrCancel;
  if (result != platform::mrOk && result != platform::mrYes) return;

  engine::SettingsRecord& settings = engine::Settings();
  settings.oneRecipePerPage = dialog->OneRecipePerPage->isChecked();
  settings.printTitlePage = dialog->PrintTitlePage->isChecked();
  // The remaining answers are copied out now, since the dialog is gone a few lines further down.
  const PrintChoices choices = dialog->Choices();
  const bool titlePage = dialog->PrintTitlePage->isChecked() && dialog->PrintTitlePage->isEnabled();
  std::string jobTitle = "Selected Recipes";
  // All open recipes win over the single one, so a recipe title appears in the job name only when
  // that recipe prints alone.
  if (allOpen)
    jobTitle = "All Open Recipes";
  else if (recipeWindow)
    jobTitle = "Recipe " + request.recipe->title;
  // Nothing may read the dialog after this; the job's windows are therefore given the owner as
  // parent.
  dialog.reset();

  const bool preview = result == platform::mrYes;
  if (recipeWindow && !allOpen) {
    engine::Recipe* recipe = request.recipe;
    // WindowRecipes takes a list of functions that return a recipe, so the single recipe is
    // wrapped as a list of one. The pointer is captured by value.
    WindowRecipes recipes({[recipe] { return recipe; }});
    RunRecipePrintJob(jobTitle, owner, preview, titlePage, recipes, RecipeRun::kOneRecipe, choices);
  } else if (recipeWindow) {
    // The same source type as for one recipe, here with one entry for each open window.
    WindowRecipes recipes(request.openRecipeWindows);
    RunRecipePrintJob(jobTitle, owner, preview, titlePage, recipes, RecipeRun::kAllOpenRecipes, choices);
  } else if (request.kind == RecipePrintRequest::kCookbookWindow) {
    // The cookbook may be dereferenced here because a null one was turned away at the start.
    CookbookRecipes recipes(*request.cookbook, request.selectedPositions);
    RunRecipePrintJob(jobTitle, owner, preview, titlePage, recipes, RecipeRun::kSelection, choices);
  } else {
    // The kind left over is the recipe clipboard, which brings its recipes as lines and prints
    // them as a selection, as the cookbook window does.
    ClipboardRecipes recipes(request.clipboardLines);
    RunRecipePrintJob(jobTitle, owner, preview, titlePage, recipes, RecipeRun::kSelection, choices);
  }
}

}  // namespace kb::printing
