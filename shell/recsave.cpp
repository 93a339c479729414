// The recipe window's operations that reach outside it: storing the recipe in its cookbook (with
// every guard before it), storing it under a new name or as a food of the ingredient database,
// deleting it, scaling it, its picture, and linking an ingredient line with a food.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>

#include "base/dates.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/bigmessg.h"
#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/nutrition.h"
#include "engine/picture.h"
#include "engine/settings.h"
#include "planning/assocdlg.h"
#include "planning/chngunit.h"
#include "planning/ingrinfo.h"
#include "planning/unknowns.h"
#include "platform/progfolder.h"
#include "platform/qt/qtext.h"
#include "printing/scalepicdlg.h"
#include "shell/cbkwind.h"
#include "shell/mainwind.h"
#include "shell/filectls.h"
#include "shell/opensave.h"
#include "shell/rectransfer.h"
#include "shell/recwind.h"

namespace kb::shell {
namespace {

// Bytes to keep free for a store, besides what a picture needs; also the minimum at the program
// folder when a recipe is saved as a food.
constexpr int64_t kSaveReserve = 16384;
// Added to the space needed only when the recipe carries a picture.
constexpr int64_t kPictureReserve = 1024;
// Selects the entry of the filter box, which is then disabled. It depends on how many entries
// kFileDialogFilter puts before the appended bitmap filter, so the two must change together.
constexpr int kPictureFilterIndex = 8;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string S(const QString& text) { return platform::FromQString(text); }

// Keeps the trailing slash, so "/books/a.cbk" gives "/books/"; a name without a slash gives an
// empty folder.
std::string FolderOf(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Free bytes where the cookbook lives; -1 when the query failed (it has said so).
int64_t CookbookFreeSpace(const engine::TCookbook& cookbook) {
  bool failed = false;
  const int64_t free = DriveFreeSpace(FolderOf(cookbook.FileName()), failed);
  return failed ? -1 : free;
}

int Ask(std::string_view text, unsigned buttons) {
  return platform::Messages().ShowDialog(platform::DialogType::Confirmation, text, buttons);
}

}  // namespace

// The text is both the proposal and the answer. It is written only on acceptance, so after a
// cancel the caller still has what it passed in.
bool TRecipeWindow::AskTextDefault(const std::string& caption, const std::string& prompt, std::string& text,
                                   int maxLength) {
  QInputDialog box(this);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(Q(caption));
  box.setLabelText(Q(prompt));
  box.setTextValue(Q(text));
  // QInputDialog has no length limit of its own, so the limit goes on the line edit inside it.
  // setMaxLength also shortens a proposal that is already too long.
  if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(maxLength);
  if (box.exec() != QDialog::Accepted) return false;
  text = S(box.textValue());
  return true;
}

// Returns an empty string for a cancel or a blank name, the clipboard's reserved name, or a file
// name joined to the chosen folder when it was typed without one.
std::string TRecipeWindow::AskPictureFileDefault() {
  TFileCtrls dialog(MainWindow());
  dialog.HelpContext = kPictureHelpContext;
  dialog.ResetFileDialog();
  dialog.setWindowTitle(QStringLiteral("Insert Picture"));
  dialog.Mode = kOpenMode;
  dialog.FilterComboBox1->SetFilter(std::string(kFileDialogFilter) + "|Bitmap Files (*.BMP)|*.BMP");
  dialog.FilterComboBox1->SetItemIndex(kPictureFilterIndex);
  dialog.FilterComboBox1->setEnabled(false);
  // A picture on the clipboard is offered by the name that stands for the clipboard.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  if (clip != nullptr && clip->hasImage()) dialog.SetDosName(engine::kClipboardPictureName);
  if (dialog.exec() != QDialog::Accepted) return {};
  std::string name = TrimStr(dialog.DosName());
  if (name.empty()) return {};
  // Accepts the reserved name in any letter case and returns its exact spelling. This must come
  // before the folder is added, or the clipboard name would turn into a file path.
  if (UpperStr(name) == engine::kClipboardPictureName) return std::string(engine::kClipboardPictureName);
  // A bare name belongs to the folder on show: "pie.bmp" in "/art" becomes "/art/pie.bmp". A name
  // with either kind of slash is left as typed.
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos) {
    std::string folder = dialog.Folder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    name = folder + name;
  }
  return name;
}

// --- Storing ------------------------------------------------------------------------------------

bool TRecipeWindow::ValidateName() {
  const std::string title = TrimStr(S(edRecName->text()));
  if (title.empty()) {
    ShowMessageBox("Please provide a name for this recipe.", platform::DialogType::Error);
    return false;
  }
  // A recipe already in the cookbook would find its own title here; SaveToCookbook checks it later
  // with its own number.
  if (recipeNumber_ > 0) return true;
  int number = 0;
  int position = -1;
  // Compares the title as cut to the stored length, since two long names that differ only beyond
  // the cut would end up the same.
  if (cookbook_->FindRecipe(CutTo(title, engine::kMaxRecipeTitle), 0, number, position)) {
    ShowMessageBox("Recipe name " + title + "\r\n" + " already exists.  Please rename it.",
                   platform::DialogType::Warning);
    edRecName->setFocus();
    return false;
  }
  return true;
}

// Returns true only when the recipe was really stored. The guards run before CommitControls, so a
// refusal by one of them leaves the record as it was; this is also why the title is read from the
// edit control and not from the record.
bool TRecipeWindow::SaveToCookbook() {
  // Nothing to save also counts as false, which is why SaveUnderNewName marks the window modified
  // before calling.
  if (!modified_) return false;
  if (!ValidateName()) return false;
  // A cookbook that cannot be written (a read-only 1.x file among them, whose store would
  // write nothing) keeps the edits unsaved: the window stays modified, so closing it still asks.
  if (cookbook_->IsReadOnly() || cookbook_->TestWritable()) {
    ShowMessageCode(29);
    return false;
  }
  // A picture of 40 and 1000 bytes needs 1040 + 1024 + 16384 = 18448 bytes free; a recipe without
  // one needs 16384.
  int64_t need = recipe_->PictureInfoSize() + recipe_->PictureBitsSize();
  if (need != 0) need += kPictureReserve;
  need += kSaveReserve;
  const int64_t free = CookbookFreeSpace(*cookbook_);
  if (free < 0) return false;
  if (free < need) {
    ShowMessageCode(12);
    return false;
  }
  const std::string title = TrimStr(S(edRecName->text()));
  int number = 0;
  int position = -1;
  // Passes the recipe's own number, where ValidateName passes 0, so that a recipe keeping its name
  // is not taken for its own duplicate.
  if (cookbook_->FindRecipe(CutTo(title, engine::kMaxRecipeTitle), recipeNumber_, number, position)) {
    ShowMessageBox("Recipe name: " + title + "\r\n" + " already exists.  Please rename it.",
                   platform::DialogType::Warning);
    edRecName->setFocus();
    return false;
  }
  if (!CommitControls()) return false;
  ShowHourglass();
  // In and out: 0 goes in for a recipe not yet stored, and its new number comes back. Working on a
  // copy keeps recipeNumber_ unchanged if the save fails.
  int stored = recipeNumber_;
  const int status = cookbook_->SaveRecipe(*recipe_, stored, false);
  RestoreCursor();
  // Shows the trimmed title with signals blocked, so that no handler takes it for typing.
  edRecName->blockSignals(true);
  edRecName->setText(Q(title));
  edRecName->blockSignals(false);
  if (status != engine::kRecipeOk) {
    // The text is empty for the disk space status, and then no box is shown here.
    const std::string text = SaveFailureText(status);
    if (!text.empty()) ShowMessageBox(text, platform::DialogType::Error);
    return false;
  }
  recipeNumber_ = stored;
  // The categories are counted before the cookbook window refreshes, so it draws from current
  // counts. modified_ is cleared before UpdateMenuState, because FillMenuContext reports that
  // flag.
  cookbook_->Reopen();
  cookbook_->CountCategoryRecipes();
  if (cookbookWindow_ != nullptr) cookbookWindow_->RefreshCookbookWindow();
  modified_ = false;
  bbSave->setEnabled(false);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  return true;
}

// Stores the shown recipe as a new one by clearing its number for the save; the recipe under the
// old number stays in the cookbook. On success the window goes on with the new recipe, on failure
// it returns to the old one.
void TRecipeWindow::SaveUnderNewName() {
  const int64_t free = CookbookFreeSpace(*cookbook_);
  if (free < 0) return;
  if (free < kSaveReserve) {
    ShowMessageCode(12);
    return;
  }
  std::string name = TrimStr(S(edRecName->text()));
  for (;;) {
    // A refused name stays in the variable, so the next round offers it again for correction.
    // Cancelling leaves before anything in the window has changed.
    if (!AskText("Save Recipe As", "Please enter new recipe name:", name, 59)) return;
    int number = 0;
    int position = -1;
    if (!cookbook_->FindRecipe(CutTo(TrimStr(name), engine::kMaxRecipeTitle), 0, number, position)) break;
    ShowMessageBox("This recipe name already exists.\r\nPlease try again.", platform::DialogType::Error);
  }
  const QString remembered = edRecName->text().left(59);
  const int oldNumber = recipeNumber_;
  const bool wasModified = modified_;
  edRecName->setText(Q(TrimStr(name)));
  // Needed even when nothing was edited, because SaveToCookbook returns at once for an unmodified
  // window.
  MarkModified();
  recipeNumber_ = 0;
  if (SaveToCookbook()) {
    MarkUnmodified();
  } else {
    // The window stays on the recipe it showed: its number and its name come back.
    recipeNumber_ = oldNumber;
    edRecName->setText(remembered);
    // CommitControls may have put the new name into the record before the save failed, so the
    // record's title is restored along with the control.
    recipe_->title = CutTo(TrimStr(S(remembered)), engine::kMaxRecipeTitle);
    // Only a stored recipe that had no edits goes back to unmodified. One that was never stored
    // stays modified, so closing it still asks.
    if (!wasModified && oldNumber > 0) MarkUnmodified();
  }
  RefreshViews();
}

// Works out the recipe's nutrition, weight and cost, turns them into a food record, and adds that
// to the ingredient database or replaces the food of the same name. The index entry then decides
// which of the two food files is written.
void TRecipeWindow::StoreAsFoodItem() {
  if (!ValidateName() || CheckMemory(0) || !CheckProgramDisk()) return;
  bool failed = false;
  // Space is measured at the program folder, not where the cookbook lives, unlike the other saves
  // in this window.
  const int64_t free = DriveFreeSpace(platform::ProgramFolder().string(), failed);
  if (failed) return;
  if (free < kSaveReserve) {
    ShowMessageCode(5);
    return;
  }
  ShowHourglass();
  if (!CommitControls()) {
    RestoreCursor();
    return;
  }
  const TDateTime today = Today();
  // The calculation holds this one recipe, so entry 0 of Weights, Sums and Costs is read below.
  engine::TNutrition nutrition(1, false, "Recipe : " + recipe_->title);
  nutrition.AddLoadedRecipe(recipe_.get(), today, 0, 0);
  nutrition.Calculate(today);
  RestoreCursor();
  // Any answer but 1 stops here, before the database has been touched.
  if (planning::CheckUnknownIngredients(nutrition.Unavailable) != 1) return;

  engine::IngredientDatabase& foods = engine::Ingredients();
  const std::string name = CutTo(recipe_->title, engine::kMaxIngredientName);
  const engine::FoodSearch search = foods.FindIngredient(name);
  engine::IngredientRecord food;
  if (search.found) {
    if (Ask(name + "\r\n" + "is already in the Ingredients List." + "\r\n" + "Do you wish to replace it?",
            platform::mbYes | platform::mbNo) != platform::mrYes)
      return;
    // Starting from the existing food keeps the fields RecipeFoodRecord does not set. If it cannot
    // be read, a blank record takes its place and the replacement goes on.
    if (!foods.ReadIngredient(search.position, food)) food = engine::IngredientRecord();
  }
  food = RecipeFoodRecord(food, name, nutrition.Weights[0], engine::Settings().measurementSystem == 1,
                          nutrition.Sums[0], nutrition.Costs[0]);
  int position = search.found ? search.position : -1;
  if (!search.found) {
    // Begins one past the last user id, or at kFirstUserFoodId if that is higher, and steps on
    // while the id is taken.
    uint16_t id = foods.LastUserId();
    do {
      id = static_cast<uint16_t>(std::max<int>(id + 1, engine::kFirstUserFoodId));
    } while (foods.FindIngredientById(id) >= 0);
    foods.SetLastUserId(id);
    food.id = id;
    // Read before the insertion, so the new record goes after the existing ones: with 12 user
    // records, numbered from 0, it becomes record 12.
    const uint16_t recordNumber = static_cast<uint16_t>(foods.UserRecordCount());
    position = foods.InsertIngredient(food, recordNumber);
    if (position < 0) {
      ShowMessageBox("The Ingredients List is full.", platform::DialogType::Error);
      return;
    }
  }
  engine::IngredientIndexEntry& entry = foods.Entry(position);
  bool written = false;
  // The id tells which file holds the food, so replacing a built-in food rewrites the built-in
  // file. In both branches the second step is skipped when writing the record fails.
  if (entry.id >= engine::kFirstUserFoodId) {
    written = foods.WriteUserIngredient(entry.recordNumber, food) && foods.WriteUserIngredientHeader();
  } else {
    written = foods.WriteBuiltinIngredient(entry.recordNumber, food) && foods.FlushBuiltinIngredientFile();
  }
  if (!written) {
    ShowMessageCode(8);
    return;
  }
  // Without this, readers of the cached copy would go on seeing the food as it was before the
  // replacement.
  if (entry.cached) *entry.cached = food;
  if (TMainWindow* main = MainWindow()) {
    int index = 0;
    if (!main->FoodNames.Find(entry.name, index)) main->FoodNames.Add(entry.name);
  }
  const int answer = controls::BigMessageBox(platform::kApplicationTitle,
                                             "The recipe has been saved as ingredient:   \r\n" + name,
                                             controls::biAsterisk, "&OK", "  &Edit...  ");
  // 2 stands for the second button, Edit.
  if (answer == 2) planning::LaunchIngredientEditor(this, name);
}

// Asks, checks that the cookbook can be written, deletes the recipe and closes the window. If the
// deletion fails the window stays open on its recipe.
void TRecipeWindow::DeleteFromCookbook() {
  if (Ask("OK to PERMANENTLY delete recipe:\r\n" + TrimStr(S(edRecName->text())) + "?",
          platform::mbYes | platform::mbNo) != platform::mrYes)
    return;
  if (!CheckProgramDisk()) return;
  if (cookbook_->IsReadOnly() || cookbook_->TestWritable()) {
    ShowMessageCode(29);
    return;
  }
  auto closeWindow = [this] {
    // Comes before the close, which would otherwise ask about unsaved edits to a recipe that is
    // gone. Inside an MDI frame the frame is closed, so no empty one is left behind.
    MarkUnmodified();
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
      subWindow->close();
    else
      close();
  };
  // Number 0 means the recipe was never stored, so there is nothing to delete and closing is
  // enough.
  if (recipeNumber_ == 0) {
    closeWindow();
    return;
  }
  ShowHourglass();
  int status = 0;
  // With more than 300 recipes after this one, the index is written by a separate call; otherwise
  // the cookbook is reopened. In a cookbook of 1000, recipe 600 takes the first way (900 < 1000)
  // and recipe 700 the second.
  if (recipeNumber_ + 300 < cookbook_->RecipeCount()) {
    status = cookbook_->DeleteRecipe(recipeNumber_, 0, true);
    if (status == engine::kRecipeOk) status = cookbook_->WriteIndex(1, 32767);
  } else {
    status = cookbook_->DeleteRecipe(recipeNumber_, 0, false);
    cookbook_->Reopen();
  }
  RestoreCursor();
  if (status != 0) {
    ShowMessageCode(24);
    return;
  }
  if (cookbook_->ownerWindow != nullptr) cookbook_->ownerWindow->RefreshCookbookWindow();
  closeWindow();
}

void TRecipeWindow::ScaleServings() {
  // A cell still being edited is part of what is scaled.
  if (!CommitControls()) return;
  // The current servings are the divisor of the scale factor, so there must be at least one to
  // scale from.
  if (recipe_->info.servings < 1) {
    ShowMessageBox("Cannot scale recipe with zero servings.", platform::DialogType::Warning);
    return;
  }
  std::string text = LongToStr(recipe_->info.servings);
  if (!AskText("Scale Recipe", "Please enter new number of servings:", text, 4)) return;
  int servings = StrToLong(text);
  // The prompt allows four characters, so 1500 can be typed. OK then scales to kMaxScaledServings,
  // while Cancel gives 0 and the next test leaves the recipe as it is.
  if (servings >= 1000) {
    servings = platform::Messages().ShowDialog(platform::DialogType::Warning, "Maximum scaling is 999 servings.",
                                               platform::mbOK | platform::mbCancel) == platform::mrOk
                   ? kMaxScaledServings
                   : 0;
  }
  if (servings <= 0) return;
  ScaleRecipeLines(*recipe_, servings, engine::Settings().useAbbrev);
  // Marks the text change as the program's own, not the user's. The earlier value is put back
  // instead of plain false, in case a load was already under way.
  const bool wasLoading = loading_;
  loading_ = true;
  edServes->setText(Q(LongToStr(servings)));
  loading_ = wasLoading;
  // Scaling changed the record, so the lines go from the record to the grid. The opposite
  // direction would overwrite the scaled amounts with the old cells.
  TransferLines(1, engine::kRecipeLineSlots, 0);
  MarkModified();
  RefreshViews();
}

void TRecipeWindow::ChangeUnits() {
  // The dialog works on the record, so pending cell edits must be in it first; otherwise the
  // transfer back to the grid would lose them.
  if (!CommitControls()) return;
  if (!planning::ChangeRecipeUnits(this, *recipe_)) return;
  TransferLines(1, engine::kRecipeLineSlots, 0);
  MarkModified();
  RefreshViews();
}

// --- Pictures -----------------------------------------------------------------------------------

void TRecipeWindow::AttachPicture() {
  if (CheckMemory(0) || !CheckProgramDisk()) return;
  const std::string path = AskPictureFile();
  if (path.empty()) return;
  // The file is loaded into a separate recipe, so a bad file or a cancelled scaling dialog leaves
  // the current picture in place.
  engine::Recipe loaded;
  if (engine::LoadPicture(path, 0, 0, loaded, cookbook_) != 0 || !loaded.HasPicture()) {
    ShowMessageBox(std::string("This picture is not in a .BMP format.\r\n") + std::string(platform::kApplicationTitle) +
                       " could not read the picture.",
                   platform::DialogType::Error);
    return;
  }
  std::array<uint8_t, engine::kPictureSettingsSize> settings = loaded.pictureSettings;
  if (!RunPictureScaling(settings, loaded)) return;
  // Clears the old picture only after the last point where the user can back out; it does nothing
  // if there was none.
  RemovePicture();
  recipe_->pictureInfo = std::move(loaded.pictureInfo);
  recipe_->pictureBits = std::move(loaded.pictureBits);
  recipe_->palette = std::move(loaded.palette);
  recipe_->pictureSettings = settings;
  RefreshViews();
  MarkModified();
}

void TRecipeWindow::RemovePicture() {
  // Returning early keeps a recipe without a picture from being marked as changed.
  if (!recipe_->HasPicture()) return;
  recipe_->pictureInfo.clear();
  recipe_->pictureBits.clear();
  recipe_->palette.clear();
  MarkModified();
  RefreshViews();
}

bool TRecipeWindow::RunPictureScaling(std::array<uint8_t, engine::kPictureSettingsSize>& settings,
                                      const engine::Recipe& picture) {
  // A callable set in AskPictureScaling replaces the dialog. Either way the settings are to be
  // used only if the answer is true.
  if (AskPictureScaling) return AskPictureScaling(settings, picture);
  printing::TPictureScalingDlg dialog(this);
  dialog.Settings = printing::DecodePictureSettings(settings);
  // Copies at most 40 bytes, and fewer when the picture's info is shorter, so nothing is read past
  // its end.
  std::copy_n(picture.pictureInfo.begin(), std::min<size_t>(40, picture.pictureInfo.size()), dialog.Header.begin());
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = printing::EncodePictureSettings(dialog.Settings);
  return true;
}

bool TRecipeWindow::ScalePicture() {
  if (!recipe_->HasPicture()) return false;
  // The dialog edits a copy, so a cancel leaves the recipe's settings untouched. Only the settings
  // change here; the picture's own data stays as it is.
  std::array<uint8_t, engine::kPictureSettingsSize> settings = recipe_->pictureSettings;
  if (!RunPictureScaling(settings, *recipe_)) return false;
  recipe_->pictureSettings = settings;
  RefreshViews();
  MarkModified();
  return true;
}

// --- Linking a line with a food -----------------------------------------------------------------

void TRecipeWindow::LinkWithFood() {
  const int row = ingrList->Row();
  if (row < 0 || row >= engine::kRecipeLineSlots) return;
  // Finishes a cell still being edited, so that the transfer below picks up the text just typed.
  if (ingrList->EditorShowing() && cellEdited_) ingrListCellExit(ingrList->Col(), row);
  TransferLines(row + 1, 1, 1);
  engine::IngredientLine& line = recipe_->lines[static_cast<size_t>(row)];
  if (TrimStr(line.name).empty()) return;
  if (engine::Ingredients().FindIngredient(line.name).found) {
    // A food of the database needs no link; an earlier one goes (and that is a change).
    const bool hadLink = line.foodLink != 0;
    line.foodLink = 0;
    // The row's object in the grid is cleared together with the record's link, so that the two
    // agree.
    ingrList->SetObjects(kIngredientColumn, row, nullptr);
    if (hadLink) MarkModified();
    ShowMessageBox("This ingredient is in the Ingredients List.\r\nIt cannot be linked with another ingredient.",
                   platform::DialogType::Warning);
    return;
  }
  planning::TAssociateDlg dialog(this);
  // The dialog uses an unsigned 16-bit id and the record a signed one. An id of 40000 is stored as
  // -25536 and turns back into 40000 here.
  dialog.FoodId = static_cast<uint16_t>(line.foodLink);
  dialog.FoodName = TrimStr(ingrList->Cells(kIngredientColumn, row));
  const QRect cell = ingrList->CellRect(kIngredientColumn, row);
  // Opens the dialog one row height below the top of the ingredient cell, so the name being linked
  // stays visible.
  dialog.move(ingrList->viewport()->mapToGlobal(cell.topLeft() + QPoint(0, ingrList->DefaultRowHeight())));
  if (dialog.exec() != QDialog::Accepted) return;
  const int16_t chosen = static_cast<int16_t>(dialog.FoodId);
  // Choosing the same food again is no change, so the recipe is not marked modified.
  if (chosen == line.foodLink) return;
  line.foodLink = chosen;
  TransferLines(row + 1, 1, 0);
  MarkModified();
}

}  // namespace kb::shell
