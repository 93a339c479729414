#include "corruptd.h"

#include <QLabel>
#include <QPushButton>

#include "base/bytes.h"
#include "base/messages.h"
#include "platform/qt/qtext.h"
#include "printing/printer.h"
#include "printing/xprinter.h"
#include "controls/dialogs/formkit.h"
#include "controls/hlistbox.h"

namespace kb::shell {

using controls::FormFont;
using controls::PlaceControl;

namespace {
constexpr int kNoPrinterMessage = 32;
constexpr size_t kRecipeTitleMax = 60;
constexpr size_t kCookbookTitleMax = 80;
}  // namespace

TCorruptedRecipes::TCorruptedRecipes(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Errors Encountered while Reading Recipes"));
  resize(508, 342);
  setFont(FormFont("Arial", 8));
  Label1 = new QLabel(QStringLiteral("Kettlebard encountered errors reading the following recipes.  You can check "
                                     "these recipes by trying to open them from their corresponding cookbooks."),
                      this);
  PlaceControl(Label1, 8, 8, 481, 29);
  Label1->setWordWrap(true);
  NumErrLb = new QLabel(this);
  PlaceControl(NumErrLb, 8, 42, 481, 16);
  RecipeBox = new controls::THListBox(this);
  PlaceControl(RecipeBox, 8, 62, 491, 230);
  RecipeBox->SetItemHeight(16);
  bnPrint = new QPushButton(QStringLiteral("&Print"), this);
  PlaceControl(bnPrint, 160, 302, 89, 30);
  bnClose = new QPushButton(QStringLiteral("C&lose"), this);
  PlaceControl(bnClose, 260, 302, 89, 30);
  connect(bnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnPrint, &QPushButton::clicked, this, [this] { bnPrintClick(); });
  controls::CentreOnScreen(this);
}

int TCorruptedRecipes::AddRecipe(std::string_view recipeTitle, std::string_view cookbookTitle) {
  if (recipeTitle.empty() || cookbookTitle.empty()) return -1;
  return RecipeBox->Items().Add(CutTo(recipeTitle, kRecipeTitleMax) + " (" + CutTo(cookbookTitle, kCookbookTitleMax) +
                                ")");
}

void TCorruptedRecipes::FormActivate() {
  NumErrLb->setText(QStringLiteral("%1 Recipes With Errors").arg(RecipeBox->Items().Count()));
}

void TCorruptedRecipes::bnPrintClick() {
  using namespace printing;
  if (!PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  TXPrinter job(nullptr, "Recipe Errors", this, false, false);
  job.SetPageNumbers(true);
  FontSpec headerFont = job.HeaderFont;
  headerFont.style |= fsBold | fsUnderline;
  job.SetHeader("RECIPE ERRORS\r\n", headerFont, haCentre);
  job.UseBaseFont();
  job.PrintLine(0, platform::FromQString(NumErrLb->text()), 2);
  const THStrings& lines = RecipeBox->Items();
  for (int i = 0; i < lines.Count(); ++i) {
    if (job.Cancelled()) break;
    job.PrintLine(0, lines.Get(i), 1);
  }
}

void TCorruptedRecipes::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

}  // namespace kb::shell
