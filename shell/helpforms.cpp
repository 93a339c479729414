/*
 * Fills the help system's table from form class name to help context, which lets a topic be found
 * from a widget alone. Most forms have one number fixed for the class and register it directly.
 * Forms whose topic depends on how they are used go through RegisterOwnField, which registers a
 * function that reads the number from the form in hand. The table has to be filled before help is
 * asked for; InstallHelpWindow does so through RegisterHelpForms.
 */
#include "helpforms.h"

#include <QWidget>

#include "controls/dialogs/helpfile.h"
#include "controls/dialogs/rename.h"
#include "frontends/emailrules.h"
#include "frontends/gallform.h"
#include "frontends/imperror.h"
#include "frontends/selrec.h"
#include "frontends/vtdlg.h"
#include "frontends/vtips.h"
#include "planning/amountdlg.h"
#include "planning/assocdlg.h"
#include "planning/chngunit.h"
#include "planning/dailyval.h"
#include "planning/ingrinfo.h"
#include "planning/lookup.h"
#include "planning/day.h"
#include "planning/mealplan.h"
#include "planning/mkslfor.h"
#include "planning/menu.h"
#include "planning/nutrdlg.h"
#include "planning/shift.h"
#include "planning/winelist.h"
#include "printing/pgsetup.h"
#include "printing/prntcbk.h"
#include "printing/prntdlg.h"
#include "printing/templatedlg.h"
#include "shell/catedit.h"
#include "shell/cbkwind.h"
#include "shell/openrec.h"
#include "shell/opensave.h"
#include "shell/pict.h"
#include "shell/prefs.h"
#include "shell/rclipbrd.h"
#include "shell/recwind.h"
#include "shell/srchrec.h"

namespace kb::shell {
namespace {

using controls::RegisterFormHelpContext;

// A form whose help context is a field it carries (its callers set it).
template <typename Form>
void RegisterOwnField(const char* className) {
  // The number is read when the function is called with a form, not at registration, so a value
  // set later by the form's caller counts. The cast is unchecked: `className` must name exactly
  // the class given as Form, or the field is read from the wrong kind of object.
  RegisterFormHelpContext(className, [](const QWidget* form) { return static_cast<const Form*>(form)->HelpContext; });
}

// These two contexts are kept here as plain numbers; the other fixed ones come from the form's
// class or from a constant in the frontends namespace.
constexpr int kShoppingListHelpContext = 21;
constexpr int kMailSetupHelpContext = 42;

}  // namespace

// The class names are strings with their full namespace, so the compiler does not notice a
// mismatch. When a form is renamed or moved to another namespace, its string here has to change
// with it. A new form with a topic of its own needs a line here.
void RegisterHelpForms() {
  RegisterFormHelpContext("kb::shell::TCookbookWindow", TCookbookWindow::kHelpContext);
  RegisterFormHelpContext("kb::shell::TRecipeClipboard", TRecipeClipboard::kHelpContext);
  RegisterFormHelpContext("kb::shell::TRecipeWindow", TRecipeWindow::kHelpContext);
  RegisterFormHelpContext("kb::shell::TSearchRecipes", TSearchRecipes::kHelpContext);
  RegisterFormHelpContext("kb::shell::TOpenRecipeDlg", TOpenRecipeDlg::kHelpContext);
  RegisterFormHelpContext("kb::shell::TEditAssignCategories", TEditAssignCategories::kHelpContext);
  RegisterFormHelpContext("kb::shell::TPreferencesDlg", TPreferencesDlg::kHelpContext);
  RegisterFormHelpContext("kb::shell::TfrmPict", TfrmPict::kHelpContext);
  // The file dialog serves several commands, so its topic belongs to the single dialog and not to
  // the class.
  RegisterOwnField<TFileCtrls>("kb::shell::TFileCtrls");
  RegisterOwnField<controls::TfrmRename>("kb::controls::TfrmRename");
  RegisterFormHelpContext("kb::printing::TModifyTemplatesDlg", printing::TModifyTemplatesDlg::kHelpContext);
  RegisterFormHelpContext("kb::printing::TPrintDlg", printing::TPrintDlg::kHelpContext);
  RegisterFormHelpContext("kb::printing::TPageSetupDlg", printing::TPageSetupDlg::kHelpContext);
  RegisterFormHelpContext("kb::printing::TPrintCookbookDlg", printing::TPrintCookbookDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmMenu", planning::TfrmMenu::kHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmShoppingList", kShoppingListHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmMealPlan", planning::TfrmMealPlan::kHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmDay", planning::TfrmDay::kHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmMakeSLFor", planning::TfrmMakeSLFor::kHelpContext);
  RegisterFormHelpContext("kb::planning::TChangeUnitsDlg", planning::TChangeUnitsDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TIngrInfoDlg", planning::TIngrInfoDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TWineListDlg", planning::TWineListDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TfrmShiftMealPlanDates", planning::TfrmShiftMealPlanDates::kHelpContext);
  RegisterFormHelpContext("kb::planning::TLookupTools", planning::TLookupTools::kHelpContext);
  RegisterFormHelpContext("kb::planning::TNutritionDlg", planning::TNutritionDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TAssociateDlg", planning::TAssociateDlg::kHelpContext);
  RegisterFormHelpContext("kb::planning::TDailyValuesDlg", planning::TDailyValuesDlg::kHelpContext);
  // Read from the dialog itself, as for TFileCtrls and TfrmRename above; a constant here would
  // give each use of it the same topic.
  RegisterOwnField<planning::TdlgAmount>("kb::planning::TdlgAmount");
  // The frontends forms mostly take their number from a constant of the namespace, so the class
  // itself is not named in code, only in the string.
  RegisterFormHelpContext("kb::frontends::TfrmImportErrors", frontends::kImportResultsHelpContext);
  RegisterFormHelpContext("kb::frontends::TfrmVTRef", frontends::TfrmVTRef::kHelpContext);
  RegisterFormHelpContext("kb::frontends::TfrmMail", frontends::kMailHelpContext);
  RegisterFormHelpContext("kb::frontends::TfrmMailSetup", kMailSetupHelpContext);
  RegisterFormHelpContext("kb::frontends::TfrmPick", frontends::kPickHelpContext);
  RegisterFormHelpContext("kb::frontends::TfrmSelRecipes", frontends::kSelectRecipesHelpContext);
  RegisterOwnField<frontends::TfrmVideoTips>("kb::frontends::TfrmVideoTips");
  RegisterFormHelpContext("kb::frontends::TfrmGallery", frontends::kGalleryHelpContext);
}

}  // namespace kb::shell
