/*
 * Runs the wine list dialog, tying a sorted list box to the unsorted records of the wine file.
 * Each list line carries its record number as its object, which is the only link between a line's
 * position and its place in the file. ListIndex and RecordNumber tell which wine the fields belong
 * to, and Current carries its texts between the fields and the file. Edit loads a record into the
 * fields, Save takes them back through StoreCurrent, and Remove renumbers the lines that follow in
 * the file. Modified enables Save and decides whether closing asks a question.
 */
#include "winelist.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "base/guards.h"
#include "base/lists.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "planning/wineprint.h"
#include "platform/progfolder.h"
#include "platform/qt/qtext.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;
using platform::DialogType;

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 328;
constexpr int kLowDiskMessage = 5;

QLabel* NewLabel(const char* caption, QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  PlaceControl(label, left, top, width, 16);
  return label;
}

QLineEdit* NewEdit(int maxLength, QWidget* parent, int left, int top, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  PlaceControl(edit, left, top, width, 21);
  return edit;
}

QPushButton* NewButton(const char* caption, QWidget* parent, int left) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  PlaceControl(button, left, 292, 82, 28);
  return button;
}

std::string FieldText(const QLineEdit* edit) { return platform::FromQString(edit->text()); }

// The number is stored in the pointer value itself and must never be dereferenced. RecordOfItem
// turns it back. Wines start at record 1, so 0 stays free to mean "no record".
void* RecordObject(int recordNumber) { return reinterpret_cast<void*>(static_cast<intptr_t>(recordNumber)); }

}  // namespace

TWineListDlg::TWineListDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FLines(std::make_unique<THStringList>()) {
  setWindowTitle(QStringLiteral("Wine List"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  WinesinWineList = NewLabel("Wines in Wine List:", this, 8, 8, 110);
  WinesInList = NewLabel("", this, 120, 8, 60);
  WineEdit = new controls::THFFEdit(this);
  PlaceControl(WineEdit, 8, 28, 241, 21);
  WineList = new controls::THListBox(this);
  PlaceControl(WineList, 8, 52, 241, 228);
  WineList->SetItemHeight(16);
  FLines->SetSorted(true);
  FLines->SetDuplicates(TDuplicates::Accept);
  WineList->AttachStrings(FLines.get());
  WineEdit->SetListBox(WineList);

  Name = NewLabel("Name:", this, 264, 31, 100);
  NameEdit = NewEdit(kWineNameMax, this, 368, 28, 184);
  pType = NewLabel("Type:", this, 264, 57, 100);
  TypeEdit = NewEdit(kWineTypeMax, this, 368, 54, 184);
  Color = NewLabel("Color:", this, 264, 83, 100);
  ColorEdit = NewEdit(kWineColourMax, this, 368, 80, 120);
  Year = NewLabel("Year:", this, 264, 109, 100);
  YearEdit = NewEdit(kWineYearMax, this, 368, 106, 48);
  PeakYr = NewLabel("Peak Yr:", this, 440, 109, 60);
  PeakYrEdit = NewEdit(kWinePeakYearMax, this, 504, 106, 48);
  BottlesinStock = NewLabel("Bottles in Stock:", this, 264, 135, 100);
  BottlesEdit = NewEdit(kWineBottlesMax, this, 368, 132, 48);
  ServingSuggestions = NewLabel("Serving Suggestions:", this, 264, 160, 200);
  ServingSuggestionsMemo = new QPlainTextEdit(this);
  PlaceControl(ServingSuggestionsMemo, 264, 178, 288, 102);
  ServingSuggestionsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this, Tab would type a tab character into the memo instead of moving to the next
  // control.
  ServingSuggestionsMemo->setTabChangesFocus(true);
  Name->setBuddy(NameEdit);
  pType->setBuddy(TypeEdit);
  Color->setBuddy(ColorEdit);
  Year->setBuddy(YearEdit);
  PeakYr->setBuddy(PeakYrEdit);
  BottlesinStock->setBuddy(BottlesEdit);
  ServingSuggestions->setBuddy(ServingSuggestionsMemo);

  bnEdit = NewButton("&Edit >>", this, 8);
  bnSave = NewButton("<< &Save", this, 96);
  bnRemove = NewButton("&Remove", this, 184);
  bnNew = NewButton("&New", this, 272);
  bnPrint = NewButton("Print", this, 360);
  bnClose = NewButton("C&lose", this, 470);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
  // then press one of them.
  for (QPushButton* button : {bnEdit, bnSave, bnRemove, bnNew, bnPrint, bnClose}) button->setAutoDefault(false);

  connect(bnEdit, &QPushButton::clicked, this, &TWineListDlg::bnEditClick);
  connect(bnSave, &QPushButton::clicked, this, &TWineListDlg::bnSaveClick);
  connect(bnRemove, &QPushButton::clicked, this, &TWineListDlg::bnRemoveClick);
  connect(bnNew, &QPushButton::clicked, this, &TWineListDlg::bnNewClick);
  connect(bnPrint, &QPushButton::clicked, this, &TWineListDlg::bnPrintClick);
  connect(bnClose, &QPushButton::clicked, this, &TWineListDlg::reject);
  connect(WineList, &controls::THListBox::DblClick, this, &TWineListDlg::bnEditClick);
  connect(WineList, &controls::THListBox::Click, this, &TWineListDlg::WineListClick);
  connect(WineEdit, &controls::THFFEdit::Change, this, &TWineListDlg::WineEditChange);
  // textChanged also fires when the program sets the text, so NameEditChange relies on
  // FTransferring to tell a shown wine from a typed change.
  for (QLineEdit* edit : {NameEdit, TypeEdit, ColorEdit, YearEdit, BottlesEdit, PeakYrEdit})
    connect(edit, &QLineEdit::textChanged, this, &TWineListDlg::NameEditChange);
  connect(ServingSuggestionsMemo, &QPlainTextEdit::textChanged, this, [this] {
    LimitSuggestions();
    NameEditChange();
  });

  // This comes last because FormCreate fills the list, shows the count and sets the buttons, all
  // of which must exist by then.
  FOpened = FormCreate();
  controls::CentreOnScreen(this);
}

// FormClose covers a dialog destroyed without passing through reject, and does nothing the second
// time. The deletes are explicit because Qt would delete child widgets only in the base class
// destructor, after the member FLines is gone.
TWineListDlg::~TWineListDlg() {
  FormClose();
  // The list box goes before the lines it shows.
  delete WineEdit;
  delete WineList;
}

bool TWineListDlg::FormCreate() {
  if (!WineFile.Open(platform::ProgramFile(kWineFileName))) {
    ShowMessageBox(kCannotOpenWineList, DialogType::Error);
    return false;
  }
  ShowHourglass();
  WineCount = 0;
  WineList->Items().Clear();
  TWineRecord wine;
  // The listing ends at the first record the file does not hold whole.
  if (WineFile.ReadRecord(0, wine)) {
    // WineCount is both the count and the last record read. With three wines, records 1, 2 and 3
    // are listed, reading record 4 fails, and the count stays 3.
    while (WineCount < kWineLimit && WineFile.ReadRecord(WineCount + 1, wine)) {
      ++WineCount;
      WineList->Items().AddObject(WineListLine(wine), RecordObject(WineCount));
    }
  }
  RestoreCursor();
  ListIndex = -1;
  ShowCount();
  Modified = false;
  UpdateButtons();
  return true;
}

void TWineListDlg::FormClose() {
  if (FClosed) return;
  FClosed = true;
  WineFile.Close();
}

bool TWineListDlg::FormCloseQuery() {
  bool canClose = true;
  if (Modified) {
    const int answer = platform::Messages().ShowDialog(DialogType::Confirmation, "Do you wish to save changes?",
                                                       platform::mbYes | platform::mbNo | platform::mbCancel);
    if (answer == platform::mrYes) {
      bnSaveClick();
      // Modified is still set when the name was missing, the disk was low, the line was a
      // duplicate or the write failed. The dialog then stays open with the fields as they are to
      // be corrected.
      canClose = !Modified;
    } else {
      canClose = answer == platform::mrNo;
    }
  }
  WineEdit->setFocus();
  return canClose;
}

void TWineListDlg::reject() {
  if (!FormCloseQuery()) return;
  // The file is not opened again after this, so a dialog object serves one showing; ShowWineList
  // makes a new one each time.
  FormClose();
  QDialog::reject();
}

void TWineListDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    controls::ShowHelpContext(kHelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

int TWineListDlg::SelectedLine() const {
  const int line = WineList->ItemIndex();
  // A current item alone is not enough: it must lie within the list and be selected, or Edit and
  // Remove would act on a line the user has not chosen.
  return line >= 0 && line < WineList->Items().Count() && WineList->Selected(line) ? line : -1;
}

int TWineListDlg::RecordOfItem(int line) const {
  return static_cast<int>(reinterpret_cast<intptr_t>(WineList->Items().GetObject(line)));
}

int TWineListDlg::RecordOfLine(const std::string& lineText) const {
  // When several lines are equal, this finds just one of them; bnEditClick therefore goes by
  // position, not by text.
  const int line = WineList->Items().IndexOf(lineText);
  return line < 0 ? 0 : RecordOfItem(line);
}

void TWineListDlg::SelectLine(int line) {
  // A `line` of -1 passes through unchanged and clears the selection, as happens after a new wine
  // could not be stored.
  WineList->Perform(controls::LB_SETCURSEL, line < WineList->Items().Count() ? line : -1);
}

void TWineListDlg::TransferFields(TransferDirection direction) {
  if (direction == tdFromFields) {
    // The edit's own length limit counts QString characters, while this cut applies to the
    // converted text that goes into the record.
    Current.name = CutTo(FieldText(NameEdit), kWineNameMax);
    Current.type = CutTo(FieldText(TypeEdit), kWineTypeMax);
    Current.colour = CutTo(FieldText(ColorEdit), kWineColourMax);
    Current.year = NormaliseWineNumber(FieldText(YearEdit));
    Current.bottles = NormaliseWineNumber(FieldText(BottlesEdit));
    Current.peakYear = NormaliseWineNumber(FieldText(PeakYrEdit));
    Current.suggestions = CutTo(SuggestionsText(), kWineSuggestionsMax);
    return;
  }
  // Showing a wine is no change to it.
  FTransferring = true;
  NameEdit->setText(platform::ToQString(Current.name));
  TypeEdit->setText(platform::ToQString(Current.type));
  ColorEdit->setText(platform::ToQString(Current.colour));
  // An empty number field and a stored "0" stand for each other: "0" is shown as empty, and the
  // empty field is read back as "0".
  YearEdit->setText(platform::ToQString(WineNumberForDisplay(Current.year)));
  BottlesEdit->setText(platform::ToQString(WineNumberForDisplay(Current.bottles)));
  PeakYrEdit->setText(platform::ToQString(WineNumberForDisplay(Current.peakYear)));
  ServingSuggestionsMemo->setPlainText(controls::DisplayText(Current.suggestions));
  FTransferring = false;
}

std::string TWineListDlg::SuggestionsText() const {
  QString text = ServingSuggestionsMemo->toPlainText();
  // The memo separates lines with a bare LF, while the record holds CR LF, so each line break
  // counts as two characters towards the maximum.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return platform::FromQString(text);
}

// Measures the text in its stored form. For example, 399 characters and a line break make 401; the
// cut to 400 would leave a lone CR, which is dropped too, leaving 399.
void TWineListDlg::LimitSuggestions() {
  if (FTransferring) return;
  std::string text = SuggestionsText();
  if (text.size() <= kWineSuggestionsMax) return;
  // As stored, a line break takes two characters; one is never cut in half.
  text.resize(kWineSuggestionsMax);
  if (text.back() == '\r') text.pop_back();
  // setPlainText would emit textChanged and call this method again from inside itself. The handler
  // marks the change afterwards through NameEditChange, so nothing is lost by blocking.
  const QSignalBlocker blocker(ServingSuggestionsMemo);
  ServingSuggestionsMemo->setPlainText(controls::DisplayText(text));
  // setPlainText puts the cursor at the start; moving it to the end lets typing go on there.
  ServingSuggestionsMemo->moveCursor(QTextCursor::End);
}

void TWineListDlg::ShowCount() { WinesInList->setText(QString::number(WineCount)); }

void TWineListDlg::UpdateButtons() {
  const bool oneSelected = WineList->SelCount() == 1;
  bnRemove->setEnabled(oneSelected);
  bnEdit->setEnabled(oneSelected);
  bnSave->setEnabled(Modified);
}

void TWineListDlg::bnNewClick() {
  Current = TWineRecord();
  ListIndex = -1;
  // Record number 0 makes the next save append a wine instead of overwriting the one shown before.
  RecordNumber = 0;
  TransferFields(tdToFields);
  NameEdit->setFocus();
  Modified = false;
  UpdateButtons();
}

void TWineListDlg::bnEditClick() {
  // Clearing first means that without a selected line the form ends up as an empty new wine, not
  // as the previous one with stale numbers.
  bnNewClick();
  const int line = SelectedLine();
  if (line >= 0) {
    ListIndex = static_cast<int16_t>(line);
    // The line's own record: with equal lines in a damaged file, the one chosen.
    RecordNumber = static_cast<int16_t>(RecordOfItem(line));
    TWineRecord wine;
    if (RecordNumber != 0 && WineFile.ReadRecord(RecordNumber, wine)) {
      Current = wine;
      TransferFields(tdToFields);
    }
  }
  Modified = false;
  UpdateButtons();
}

void TWineListDlg::bnSaveClick() {
  // The limit holds back new wines only; with 200 wines in the list, an existing one can still be
  // edited and saved.
  if (RecordNumber == 0 && WineCount >= kWineLimit) {
    ShowMessageBox("Sorry you have reached the limit of\r\n" + LongToStr(kWineLimit) + " wines in the list.",
                   DialogType::Custom);
    Modified = false;
    WineEdit->setFocus();
    UpdateButtons();
    return;
  }
  TransferFields(tdFromFields);
  if (!StoreCurrent()) return;
  // Shows what was really taken over, so "12x" typed as bottles becomes "12". After a duplicate,
  // the return above leaves the fields as typed.
  TransferFields(tdToFields);
  WineEdit->setFocus();
  SelectLine(ListIndex);
  ShowCount();
  UpdateButtons();
}

// The refusals all come before the list, WineCount or RecordNumber is touched, and they leave
// Modified set, so the user can correct the fields and save again.
bool TWineListDlg::StoreCurrent() {
  if (Current.name.empty()) {
    ShowMessageBox("Please supply the wine name.", DialogType::Custom);
    return true;
  }
  bool queryFailed = false;
  if (DriveFreeSpace(platform::ProgramFolder().string(), queryFailed) < kWineSaveSpace) {
    if (!queryFailed) ShowMessageCode(kLowDiskMessage);
    return true;
  }
  const std::string line = WineListLine(Current);
  const int owner = RecordOfLine(line);
  // Wines are told apart by their list line of name, type and year; two that differ only in colour
  // count as the same. An edited wine whose line is unchanged finds its own record number and
  // passes.
  if (owner != 0 && owner != RecordNumber) {
    ShowMessageBox("This wine is already entered!", DialogType::Custom);
    WineEdit->setFocus();
    return false;
  }
  // A new wine goes after the last record; a file too short to hold its header gets one.
  const int number = RecordNumber != 0 ? RecordNumber : std::max(1, WineFile.RecordCount());
  // The list changes only once the file holds the wine, so the two never disagree.
  if (!WineFile.WriteRecord(number, Current)) {
    ShowMessageBox(kCannotWriteWineList, DialogType::Error);
    return true;
  }
  // From here on the new wine is an existing one, so saving again overwrites its record instead of
  // adding a second.
  if (RecordNumber == 0) {
    RecordNumber = static_cast<int16_t>(number);
    ++WineCount;
  }
  // The old line goes first, or an edited wine would be listed twice. The list is sorted, so a new
  // name may land elsewhere, and ListIndex takes the position AddObject reports.
  if (ListIndex >= 0) WineList->Items().Delete(ListIndex);
  ListIndex = static_cast<int16_t>(WineList->Items().AddObject(line, RecordObject(RecordNumber)));
  Modified = false;
  return true;
}

void TWineListDlg::bnRemoveClick() {
  const int line = SelectedLine();
  if (line >= 0) {
    const std::string text = WineList->Items().Get(line);
    const int answer = platform::Messages().ShowDialog(DialogType::Confirmation, "Ok to remove wine \r\n" + text + "?",
                                                       platform::mbYes | platform::mbNo);
    if (answer == platform::mrYes) {
      // The number must be fetched before the line is deleted, because it is stored with the line.
      const int removed = RecordOfItem(line);
      if (!WineFile.RemoveRecord(removed)) {
        ShowMessageBox(kCannotWriteWineList, DialogType::Error);
      } else {
        WineList->Items().Delete(line);
        --WineCount;
        // The file closed its gap, so higher record numbers drop by one: after removing record 3,
        // records 4 and 5 become 3 and 4. The list is in text order, not file order, so every line
        // has to be checked.
        for (int i = 0; i < WineList->Items().Count(); ++i) {
          const int number = RecordOfItem(i);
          if (number >= removed) WineList->Items().PutObject(i, RecordObject(number - 1));
        }
        // The fields may show the removed wine or one whose number has just changed. Starting
        // afresh keeps a later save from writing to the wrong record.
        Current = TWineRecord();
        ListIndex = -1;
        RecordNumber = 0;
        TransferFields(tdToFields);
        // The fields now show no wine, so nothing is left to save.
        Modified = false;
        SelectLine(std::min<int>(line, WineCount));
        WineEdit->setFocus();
      }
    }
  }
  ShowCount();
  UpdateButtons();
}

// Prints from the file's records, so changes in the fields that are not yet saved do not appear.
void TWineListDlg::bnPrintClick() { PrintWineList(WineFile, static_cast<QWidget*>(this)); }

// Serves all the edit fields and the memo, not just the name.
void TWineListDlg::NameEditChange() {
  if (FTransferring) return;
  Modified = true;
  UpdateButtons();
}

void TWineListDlg::WineListClick() { UpdateButtons(); }

void TWineListDlg::WineEditChange() { UpdateButtons(); }

bool ShowWineList(QWidget* parent) {
  TWineListDlg dialog(parent);
  if (!dialog.Opened()) return false;
  dialog.exec();
  return true;
}

}  // namespace kb::planning
