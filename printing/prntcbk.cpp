/*
 * Runs a dialog in which selected categories fill the recipe list, and the recipes left selected
 * there go to RunCookbookPrint. The constructor builds and connects the widgets, then FormCreate
 * loads the categories and the saved options. Each category change rebuilds the recipe list, and
 * each recipe change only refreshes the counts. A print or preview run gathers the lists and check
 * boxes afresh, so nothing has to be kept in step between runs except TitleText.
 */
#include "printing/prntcbk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/settings.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/papertypes.h"
#include "printing/printer.h"
#include "printing/prntdlg.h"
#include "printing/prntitle.h"
#include "printing/prntitledlg.h"
#include "printing/qtcanvas.h"

namespace kb::printing {

namespace {

constexpr int kNoPrinterMessage = 32;

enum class Selection { kAll, kNone, kInvert };

// Signals are blocked so that a change over many rows does not run the selection handler again and
// again. The handler therefore does not run at all, and the caller must refresh what depends on
// the list.
void ChangeSelection(QListWidget* list, Selection change) {
  const QSignalBlocker quiet(list);
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    // The old state is read before setSelected changes it, which is what makes kInvert work: a
    // selected row yields false, an unselected one true. For kNone both tests fail and the row is
    // cleared.
    item->setSelected(change == Selection::kAll || (change == Selection::kInvert && !item->isSelected()));
  }
}

int SelectedCount(const QListWidget* list) { return static_cast<int>(list->selectedItems().size()); }

}  // namespace

TPrintCookbookDlg::TPrintCookbookDlg(QWidget* owner, engine::TCookbook& cookbook)
    : QDialog(owner), Cookbook(cookbook) {
  setWindowTitle(platform::ToQString("Print Cookbook: " + cookbook.Title()));
  setFont(QtFontFor({"Arial", 8, fsBold, 0}));
  PrinterName = new QLabel(this);
  PaperType = new QLabel(this);
  CategoryBox = new QListWidget(this);
  CategoryBox->setSelectionMode(QAbstractItemView::MultiSelection);
  RecipeBox = new QListWidget(this);
  RecipeBox->setSelectionMode(QAbstractItemView::MultiSelection);
  lbSelCateg = new QLabel(this);
  lbTotalCateg = new QLabel(this);
  lbSelRec = new QLabel(this);
  lbTotalRec = new QLabel(this);
  bbSelectAll1 = new QPushButton(QStringLiteral("Selec&t All"), this);
  bbDeSelectAll1 = new QPushButton(QStringLiteral("D&eSelect All"), this);
  bbInvertSel1 = new QPushButton(QStringLiteral("In&vert Sel"), this);
  bbSelectAll2 = new QPushButton(QStringLiteral("Select &All"), this);
  bbDeSelectAll2 = new QPushButton(QStringLiteral("&DeSelect All"), this);
  bbInvertSel2 = new QPushButton(QStringLiteral("&Invert Sel"), this);
  CompleteRecipes = new QCheckBox(QStringLiteral("Co&mplete Recipes"), this);
  CompleteRecipes->setChecked(true);
  RecipeIndex = new QCheckBox(QStringLiteral("&Recipe Index"), this);
  CategoryIndex = new QCheckBox(QStringLiteral("Category Inde&x"), this);
  RecipeNamesbyCategory = new QCheckBox(QStringLiteral("Recipe Names b&y Category"), this);
  PrintTitlePage = new QCheckBox(QStringLiteral("Print Title Pa&ge"), this);
  OneRecipePerPage = new QCheckBox(QStringLiteral("Start Recipes &on New Page"), this);
  PrintPageNumbers = new QCheckBox(QStringLiteral("N&umber Pages"), this);
  IncludeNutrition = new QCheckBox(QStringLiteral("Include &Nutrition"), this);
  CompleteNutr = new QRadioButton(QStringLiteral("&Complete"), this);
  BriefNutr = new QRadioButton(QStringLiteral("&Brief"), this);
  bnPrint = new QPushButton(QStringLiteral("&Print"), this);
  bnPrint->setDefault(true);
  bbPreview = new QPushButton(QStringLiteral("Pre&view"), this);
  bbSetup = new QPushButton(QStringLiteral("&Setup..."), this);
  bnCancel = new QPushButton(QStringLiteral("Cance&l"), this);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PrinterName);
  layout->addWidget(PaperType);
  auto* lists = new QGridLayout;
  // Builds one caption row, such as "Recipes: 3 selected of 20", around the two number labels that
  // UpdateCounts fills later.
  auto counts = [this](const char* caption, QLabel* selected, QLabel* total) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(caption), this));
    row->addWidget(selected);
    row->addWidget(new QLabel(QStringLiteral("selected of"), this));
    row->addWidget(total);
    row->addStretch();
    return row;
  };
  lists->addLayout(counts("Categories:", lbSelCateg, lbTotalCateg), 0, 0);
  lists->addLayout(counts("Recipes:", lbSelRec, lbTotalRec), 0, 1);
  lists->addWidget(CategoryBox, 1, 0);
  lists->addWidget(RecipeBox, 1, 1);
  auto buttonRow = [](std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
  };
  lists->addLayout(buttonRow({bbSelectAll1, bbDeSelectAll1, bbInvertSel1}), 2, 0);
  lists->addLayout(buttonRow({bbSelectAll2, bbDeSelectAll2, bbInvertSel2}), 2, 1);
  layout->addLayout(lists);
  auto* options = new QGridLayout;
  options->addWidget(CompleteRecipes, 0, 0);
  options->addWidget(RecipeIndex, 1, 0);
  options->addWidget(CategoryIndex, 2, 0);
  options->addWidget(RecipeNamesbyCategory, 3, 0);
  options->addWidget(PrintTitlePage, 0, 1);
  options->addWidget(OneRecipePerPage, 1, 1);
  options->addWidget(PrintPageNumbers, 2, 1);
  options->addWidget(IncludeNutrition, 3, 1);
  options->addWidget(CompleteNutr, 4, 1);
  options->addWidget(BriefNutr, 5, 1);
  layout->addLayout(options);
  layout->addLayout(buttonRow({bnPrint, bbPreview, bbSetup, bnCancel, bnHelp}));

  // A change in the categories replaces the recipe rows, whereas a change in the recipes must
  // leave the rows alone and only recount them.
  connect(CategoryBox, &QListWidget::itemSelectionChanged, this, [this] { SelectCategoryRecipes(); });
  connect(RecipeBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateCounts(); });
  // The explicit call after ChangeSelection stands in for the selection signal blocked there;
  // without it the buttons would change the categories but leave the old recipes listed.
  auto categoryButton = [this](QPushButton* button, Selection change) {
    connect(button, &QPushButton::clicked, this, [this, change] {
      ChangeSelection(CategoryBox, change);
      SelectCategoryRecipes();
    });
  };
  categoryButton(bbSelectAll1, Selection::kAll);
  categoryButton(bbDeSelectAll1, Selection::kNone);
  categoryButton(bbInvertSel1, Selection::kInvert);
  auto recipeButton = [this](QPushButton* button, Selection change) {
    connect(button, &QPushButton::clicked, this, [this, change] {
      ChangeSelection(RecipeBox, change);
      UpdateCounts();
    });
  };
  recipeButton(bbSelectAll2, Selection::kAll);
  recipeButton(bbDeSelectAll2, Selection::kNone);
  recipeButton(bbInvertSel2, Selection::kInvert);
  connect(bnPrint, &QPushButton::clicked, this, [this] { PrintCookbookRun(false); });
  connect(bbPreview, &QPushButton::clicked, this, [this] { PrintCookbookRun(true); });
  connect(bbSetup, &QPushButton::clicked, this, [this] { bbSetupClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, [this] { bnHelpClick(); });
  connect(IncludeNutrition, &QCheckBox::toggled, this, [this] { IncludeNutritionClick(); });
  // Both radio buttons share one handler because it reads the state of CompleteNutr only. The
  // clicked signal comes from the user and not from setChecked, so FormCreate can set the buttons
  // without writing the setting back.
  connect(CompleteNutr, &QRadioButton::clicked, this, [this] { CompleteNutrClick(); });
  connect(BriefNutr, &QRadioButton::clicked, this, [this] { CompleteNutrClick(); });
  // Comes last because it fills widgets that must all exist by now.
  FormCreate();
}

// No category is selected at the start, so the recipe list is empty: with 12 categories the counts
// read 0 of 12 and 0 of 0.
void TPrintCookbookDlg::FormCreate() {
  TitleText = CutTo(Cookbook.Title(), kMaxTitlePageText);
  for (const std::string& row : CategoryRowTexts(Cookbook)) CategoryBox->addItem(platform::ToQString(row));
  const engine::SettingsRecord& settings = engine::Settings();
  PrintPageNumbers->setChecked(settings.printPageNumbers);
  OneRecipePerPage->setChecked(settings.oneRecipePerPage);
  PrintTitlePage->setChecked(settings.printTitlePage);
  ShowPrinterAndPaper();
  // IncludeNutrition starts unchecked, so its two detail buttons start disabled; they still show
  // the saved choice.
  CompleteNutr->setEnabled(false);
  BriefNutr->setEnabled(false);
  CompleteNutr->setChecked(settings.printCompleteNutrition);
  BriefNutr->setChecked(!settings.printCompleteNutrition);
  UpdateCounts();
}

// Called at creation and again after the page setup, which may have changed what is shown. With no
// printer installed the name is left blank.
void TPrintCookbookDlg::ShowPrinterAndPaper() {
  engine::SettingsRecord& settings = engine::Settings();
  Printer* printer = CurrentPrinter();
  PrinterName->setText(platform::ToQString(printer != nullptr ? printer->DeviceName() : std::string()));
  // An invalid paper type is replaced in the settings themselves, not just on screen, and this
  // must happen before the number is used to look up PaperTypeEntry.
  if (!ValidPaperType(settings.paperType)) settings.paperType = kPlainPaper;
  PaperType->setText(platform::ToQString(PaperTypeEntry(settings.paperType).name));
}

void TPrintCookbookDlg::UpdateCounts() {
  lbSelCateg->setText(QString::number(SelectedCount(CategoryBox)));
  lbTotalCateg->setText(QString::number(CategoryBox->count()));
  lbSelRec->setText(QString::number(SelectedCount(RecipeBox)));
  lbTotalRec->setText(QString::number(RecipeBox->count()));
}

// Rebuilds the recipe list from the selected categories with every row selected, so adjustments
// made by hand in the recipe list are lost when the categories change.
void TPrintCookbookDlg::SelectCategoryRecipes() {
  // Clearing the list and selecting rows would otherwise run UpdateCounts during the rebuild; it
  // is called once at the end instead.
  const QSignalBlocker quiet(RecipeBox);
  RecipeBox->clear();
  std::vector<bool> selected;
  for (int i = 0; i < CategoryBox->count(); ++i) selected.push_back(CategoryBox->item(i)->isSelected());
  // The namespace is written out because this method has the same name and would hide the free
  // function. The flags follow the row order: with only the second of three categories selected
  // they are false, true, false.
  for (int position : printing::SelectCategoryRecipes(Cookbook, selected)) {
    // Passing the list to the constructor appends the item and gives the list ownership. It must
    // be in the list before setSelected, which has no effect on an item without one.
    auto* item = new QListWidgetItem(platform::ToQString(Cookbook.Entry(position).title), RecipeBox);
    item->setData(Qt::UserRole, position);
    item->setSelected(true);
  }
  UpdateCounts();
}

// The checks run from cheap to final: something to print, then the title page text, then a usable
// printer. A failed check returns with the dialog still open and the selections intact.
void TPrintCookbookDlg::PrintCookbookRun(bool preview) {
  std::vector<CookbookRecipeRow> recipes;
  // Unselected recipes are passed too, each with its flag. The position comes from the row's data,
  // since the row number counts only the listed recipes and is not a position in the cookbook.
  for (int i = 0; i < RecipeBox->count(); ++i)
    recipes.push_back({RecipeBox->item(i)->data(Qt::UserRole).toInt(), RecipeBox->item(i)->isSelected()});
  CookbookPrintChoices choices;
  choices.completeRecipes = CompleteRecipes->isChecked();
  choices.recipeIndex = RecipeIndex->isChecked();
  choices.categoryIndex = CategoryIndex->isChecked();
  choices.namesByCategory = RecipeNamesbyCategory->isChecked();
  choices.titlePage = PrintTitlePage->isChecked();
  choices.onePerPage = OneRecipePerPage->isChecked();
  choices.pageNumbers = PrintPageNumbers->isChecked();
  choices.nutrition = IncludeNutrition->isChecked();
  // The focus goes to the first of the choices so that the user can correct the selection at once.
  if (!CookbookRunHasWork(choices, recipes)) {
    ShowMessageBox("Please select what to print.", platform::DialogType::Information);
    CompleteRecipes->setFocus();
    return;
  }
  // The text is asked for only when a title page is wanted, and any answer but mrOk gives up this
  // run.
  if (choices.titlePage && EditTitlePageText(TitleText, this) != platform::mrOk) return;
  if (!PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  // Row texts and flags are filled in the same loop, so equal indexes in both vectors mean the
  // same category.
  std::vector<std::string> rows;
  std::vector<bool> selected;
  for (int i = 0; i < CategoryBox->count(); ++i) {
    rows.push_back(platform::FromQString(CategoryBox->item(i)->text()));
    selected.push_back(CategoryBox->item(i)->isSelected());
  }
  RunCookbookPrint(Cookbook, recipes, rows, selected, choices, TitleText, preview, this);
}

void TPrintCookbookDlg::bbSetupClick() {
  // The hook may be unset, in which case the button only refreshes the two labels.
  if (PrintHooks().pageSetup) PrintHooks().pageSetup();
  ShowPrinterAndPaper();
}

void TPrintCookbookDlg::IncludeNutritionClick() {
  const bool on = IncludeNutrition->isChecked();
  CompleteNutr->setEnabled(on);
  BriefNutr->setEnabled(on);
}

// Writes to the settings at the click, so the choice remains even if the dialog is then cancelled.
void TPrintCookbookDlg::CompleteNutrClick() {
  engine::Settings().printCompleteNutrition = CompleteNutr->isChecked();
}

void TPrintCookbookDlg::bnHelpClick() {
  if (PrintHooks().showHelp) PrintHooks().showHelp(kHelpContext);
}

// The dialog keeps a reference to the cookbook, which must stay open until exec returns.
void PrintCookbook(engine::TCookbook& cookbook, QWidget* owner) {
  TPrintCookbookDlg dialog(owner, cookbook);
  dialog.exec();
}

}  // namespace kb::printing
