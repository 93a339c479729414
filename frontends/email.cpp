/*
 * Shows a mail form, keeps its fields and pick lists in files of the program folder, and sends the
 * message with the chosen recipes as its text. The constructor loads those files and the
 * destructor writes them back. Recipes come from an installed source object, through the
 * selection, a chooser or a drop, and stay in the list as title and cookbook file until sending. A
 * send builds the whole body first, then a timer drives the mail component, which fetches the body
 * piece by piece and reports its state. Closing during a send only hides the form until the send
 * has ended.
 */
#include "email.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <memory>

#include "base/messages.h"
#include "base/progress.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "frontends/pick.h"
#include "frontends/setup.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::PlaceControl;
using platform::DialogType;
using platform::FromQString;
using platform::ToQString;

// CustomizeWindowHint turns off the default frame, so only the parts named here appear; there is
// no maximize button, in keeping with the fixed size.
constexpr Qt::WindowFlags kFrameFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                        Qt::CustomizeWindowHint;
// How often a busy send is moved on from the message loop.
constexpr int kSendStepMs = 10;
// The start text of the Message picker is at most this long.
constexpr qsizetype kPickTextMax = 255;

// Not owned and null until installed; users of it test for null first. Whoever installs an object
// must keep it alive until it is replaced.
MailRecipeSources* gSources = nullptr;

// A line of the recipe list with the object it owns.
class TRecipeLine : public QListWidgetItem {
 public:
  // The row shows the title converted for display, while title keeps the stored bytes, which
  // Recipes() hands on without converting them back.
  TRecipeLine(const std::string& title, const std::string& cookbookFile)
      : QListWidgetItem(ToQString(title), nullptr, QListWidgetItem::UserType), title(title) {
    info.SetKind(engine::kRecipeItem);
    info.SetText(cookbookFile);
  }
  std::string title;  // as stored, Windows-1252
  // Its text is the cookbook file that holds the recipe.
  engine::TLineItemInfo info;
};

std::vector<std::string> ListLines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(FromQString(list->item(i)->text()));
  return lines;
}

// Puts the separator between lines only, so one line comes back unchanged and an empty list gives
// an empty text.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += separator;
    text += lines[i];
  }
  return text;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top, int width, int height) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  PlaceControl(button, left, top, width, height);
  button->setAutoDefault(false);
  return button;
}

QListWidget* MakeList(QWidget* parent, int left, int top, int width, int height) {
  auto* list = new QListWidget(parent);
  PlaceControl(list, left, top, width, height);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setUniformItemSizes(true);
  list->setStyleSheet(QStringLiteral("QListWidget::item { height: 14px; }"));
  return list;
}

// Runs a picker: the caption, the start text and the history; after OK the history becomes the
// dialog's list. Returns the dialog when it closed with OK.
std::unique_ptr<TfrmPick> RunPicker(QWidget* parent, const char* caption, std::string_view startText,
                                    std::vector<std::string>& history, bool multipleSelection) {
  auto dialog = std::make_unique<TfrmPick>(parent);
  dialog->setWindowTitle(QString::fromLatin1(caption));
  dialog->SetPickText(startText);
  dialog->SetEntries(history);
  if (multipleSelection) dialog->lstPick->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Leaves before the history is assigned, so entries changed in a cancelled picker are dropped.
  if (dialog->exec() != QDialog::Accepted) return nullptr;
  history = dialog->Entries();
  return dialog;
}

}  // namespace

MailRecipeSources* InstalledMailRecipeSources() { return gSources; }

// Hands back the previous object so that a caller can put it back later. Installing null turns the
// recipe button and drops off.
MailRecipeSources* InstallMailRecipeSources(MailRecipeSources* sources) {
  MailRecipeSources* previous = gSources;
  gSources = sources;
  return previous;
}

// Builds the controls, connects them, sets up the mail component and then loads the saved lists.
// ProgramFolder has to be set before the first ListFile() call, as each file name is resolved
// against it.
TfrmMail::TfrmMail(QWidget* parent) : QWidget(parent, Qt::Window | kFrameFlags) {
  setWindowTitle(QStringLiteral("Mail"));
  setFixedSize(468, 328);
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);

  bnFrom = MakeButton(this, "From", 8, 3, 90, 21);
  edFrom = new QLineEdit(this);
  PlaceControl(edFrom, 100, 4, 360, 21);
  bnTo = MakeButton(this, "To", 8, 27, 90, 21);
  edTo = new QLineEdit(this);
  PlaceControl(edTo, 100, 28, 361, 21);
  lstTo = MakeList(this, 100, 52, 361, 53);
  bnSubject = MakeButton(this, "Subject", 8, 107, 90, 21);
  edSubject = new QLineEdit(this);
  PlaceControl(edSubject, 100, 108, 360, 21);
  bnMessage = MakeButton(this, "Message", 8, 131, 90, 21);
  mmMessage = new QPlainTextEdit(this);
  PlaceControl(mmMessage, 100, 132, 360, 57);
  bnRecipes = MakeButton(this, "Recipes", 8, 191, 90, 21);
  lstRecipes = MakeList(this, 100, 192, 361, 97);
  lstRecipes->setAcceptDrops(true);
  // Drag events reach a scrolling list through its viewport, so that has to accept drops too, and
  // eventFilter watches it.
  lstRecipes->viewport()->setAcceptDrops(true);
  bnClose = MakeButton(this, "C&lose", 100, 296, 80, 25);
  bnSetup = MakeButton(this, "Setup", 194, 296, 80, 25);
  bnClear = MakeButton(this, "C&lear Form", 288, 296, 80, 25);
  bnSend = MakeButton(this, "Send", 380, 296, 80, 25);

  connect(bnFrom, &QPushButton::clicked, this, &TfrmMail::bnFromClick);
  connect(bnTo, &QPushButton::clicked, this, &TfrmMail::bnToClick);
  connect(bnSubject, &QPushButton::clicked, this, &TfrmMail::bnSubjectClick);
  connect(bnMessage, &QPushButton::clicked, this, &TfrmMail::bnMessageClick);
  connect(bnRecipes, &QPushButton::clicked, this, &TfrmMail::bnRecipesClick);
  connect(bnClose, &QPushButton::clicked, this, &TfrmMail::bnCloseClick);
  connect(bnSetup, &QPushButton::clicked, this, &TfrmMail::bnSetupClick);
  connect(bnClear, &QPushButton::clicked, this, &TfrmMail::bnClearClick);
  connect(bnSend, &QPushButton::clicked, this, &TfrmMail::SendClicked);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
          [] { controls::ShowHelpContext(kMailHelpContext); });
  edTo->installEventFilter(this);
  lstTo->installEventFilter(this);
  lstRecipes->installEventFilter(this);
  lstRecipes->viewport()->installEventFilter(this);

  // The standard SMTP port.
  SendMail.SMTP_Port = 25;
  // The component asks for the body in pieces of at most maxSize while it sends, instead of being
  // given all of it at the start.
  SendMail.OnFeedData = [this](platform::TSendMail& sender, std::string& data, size_t maxSize) {
    SendMailFeedData(sender, data, maxSize);
  };
  SendMail.OnMailInfo = [this](platform::TSendMail& sender, platform::MailInfo status) { SendMailInfo(sender, status); };
  sendTimer_.setInterval(kSendStepMs);
  connect(&sendTimer_, &QTimer::timeout, this, [this] {
    // Each tick moves the send on by one step, so the form stays usable meanwhile; Work()
    // returning false ends the ticking.
    if (!SendMail.Work(0)) sendTimer_.stop();
  });

  BodyLines.clear();
  FeedIndex = 0;
  ProgramFolder = platform::ProgramFolder();
  CollectSelectedRecipes();
  EmailLines = ReadListFile(ListFile(kEmailListFile));
  // LineOf counts from 1. The order From, To, Subject must match the one the destructor writes.
  edFrom->setText(ToQString(LineOf(EmailLines, 1)));
  edTo->setText(ToQString(LineOf(EmailLines, 2)));
  edSubject->setText(ToQString(LineOf(EmailLines, 3)));
  for (const std::string& line : ReadListFile(ListFile(kToListFile))) lstTo->addItem(ToQString(line));
  mmMessage->setPlainText(ToQString(JoinLines(ReadListFile(ListFile(kMessageTextFile)), "\n")));
  IdentityHistory = ReadListFile(ListFile(kIdentityListFile));
  AddressHistory = ReadListFile(ListFile(kAddressListFile));
  SubjectHistory = ReadListFile(ListFile(kSubjectListFile));
  MessageHistory = ReadListFile(ListFile(kMessageListFile));
  Profile = ReadListFile(ListFile(kProfileListFile));

  controls::CentreOnScreen(this);
}

// Stops the timer before anything else, so that no further step of a send is started. The fields
// can still be read here, because child widgets are destroyed later, by the base class. The recipe
// list is not saved; a new form starts with the current selection instead.
TfrmMail::~TfrmMail() {
  sendTimer_.stop();
  WriteListFile(ListFile(kProfileListFile), Profile);
  WriteListFile(ListFile(kMessageListFile), MessageHistory);
  WriteListFile(ListFile(kSubjectListFile), SubjectHistory);
  WriteListFile(ListFile(kAddressListFile), AddressHistory);
  WriteListFile(ListFile(kIdentityListFile), IdentityHistory);
  EmailLines = {FromQString(edFrom->text()), FromQString(edTo->text()), FromQString(edSubject->text())};
  WriteListFile(ListFile(kEmailListFile), EmailLines);
  WriteListFile(ListFile(kToListFile), Recipients());
  WriteListFile(ListFile(kMessageTextFile), MessageLines());
  lstRecipes->clear();
}

std::filesystem::path TfrmMail::ListFile(const char* name) const {
  return platform::FindFileNoCase(ProgramFolder, name);
}

std::vector<std::string> TfrmMail::Recipients() const { return ListLines(lstTo); }

std::vector<std::string> TfrmMail::MessageLines() const { return MemoLines(FromQString(mmMessage->toPlainText())); }

// The cast relies on each row being a TRecipeLine, as AddRecipe() makes them. A plain item added
// to this list would break it here and in RecipeItem().
std::vector<MailRecipe> TfrmMail::Recipes() const {
  std::vector<MailRecipe> recipes;
  for (int i = 0; i < lstRecipes->count(); ++i) {
    const auto* line = static_cast<const TRecipeLine*>(lstRecipes->item(i));
    recipes.push_back({line->title, line->info.text()});
  }
  return recipes;
}

// The row must exist, since item() gives null outside the list. The reference is good only until
// that row is removed.
const engine::TLineItemInfo& TfrmMail::RecipeItem(int row) const {
  return static_cast<const TRecipeLine*>(lstRecipes->item(row))->info;
}

void TfrmMail::AddRecipe(const std::string& title, const std::string& cookbookFile) {
  // The list takes ownership of the new row and deletes it when cleared.
  lstRecipes->addItem(new TRecipeLine(title, cookbookFile));
}

void TfrmMail::AddEntries(const std::vector<RecipeEntry>& entries) {
  for (const RecipeEntry& entry : entries) {
    // Clipboard entries carry more columns after the title, so they are cut at the first tab:
    // "Apple Pie\tDesserts" becomes "Apple Pie". Without a tab, find() gives npos and the whole
    // text stays.
    const std::string title = entry.from == RecipeEntry::From::RecipeClipboard
                                  ? entry.text.substr(0, entry.text.find('\t'))
                                  : entry.text;
    AddRecipe(title, entry.cookbookFile);
  }
}

void TfrmMail::CollectSelectedRecipes() {
  ShowHourglass();
  if (gSources != nullptr) AddEntries(gSources->SelectedRecipes());
  RestoreCursor();
}

void TfrmMail::bnFromClick() {
  if (auto dialog = RunPicker(this, "Pick an Identity", FromQString(edFrom->text()), IdentityHistory, false))
    edFrom->setText(dialog->edPick->text());
}

// The text in the To field is only the picker's start text; the addresses picked are added to the
// recipient list, and the field stays as it was.
void TfrmMail::bnToClick() {
  if (auto dialog = RunPicker(this, "Pick a Recipient", FromQString(edTo->text()), AddressHistory, true))
    for (const std::string& address : dialog->SelectedEntries()) lstTo->addItem(ToQString(address));
}

void TfrmMail::bnSubjectClick() {
  if (auto dialog = RunPicker(this, "Pick a Subject", FromQString(edSubject->text()), SubjectHistory, false))
    edSubject->setText(dialog->edPick->text());
}

void TfrmMail::bnMessageClick() {
  QString message = mmMessage->toPlainText();
  // The editor separates lines with a bare line feed, the picker is given CR LF. The cut to 255
  // characters comes afterwards, so both characters of a line end count. After OK the picked text
  // replaces the whole message.
  message.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (auto dialog = RunPicker(this, "Pick a Message", FromQString(message.left(kPickTextMax)), MessageHistory, false))
    mmMessage->setPlainText(dialog->edPick->text());
}

// Profile holds name, mail address and server, in this order. A shorter profile, as on a first
// start, leaves the remaining fields as the dialog made them. OK stores all three lines, and
// cancelling changes nothing.
void TfrmMail::bnSetupClick() {
  TfrmMailSetup dialog(this);
  if (Profile.size() >= 1) dialog.edName->setText(ToQString(Profile[0]));
  if (Profile.size() >= 2) dialog.edMail->setText(ToQString(Profile[1]));
  if (Profile.size() >= 3) dialog.edServer->setText(ToQString(Profile[2]));
  if (dialog.exec() != QDialog::Accepted) return;
  Profile = {FromQString(dialog.edName->text()), FromQString(dialog.edMail->text()),
             FromQString(dialog.edServer->text())};
}

void TfrmMail::bnRecipesClick() {
  if (gSources == nullptr) return;
  std::string cookbookLine;
  std::vector<std::string> titles;
  if (!gSources->ChooseRecipes(this, cookbookLine, titles)) return;
  // The chooser's line may have columns after the title; only the part before the first tab is
  // looked up. If no document has that title, none of the recipes is added.
  const std::string cookbookTitle = cookbookLine.substr(0, cookbookLine.find('\t'));
  engine::TCookbook* cookbook = engine::Documents().FindDocumentByTitle(engine::kCookbookDocument, cookbookTitle);
  if (cookbook == nullptr) return;
  for (const std::string& title : titles) AddRecipe(title, cookbook->FileName());
}

// Tells whether a send may go ahead, and otherwise leads the user to what is lacking. It returns
// false even after the setup dialog was filled in, so Send has to be clicked again.
bool TfrmMail::CheckMailSetup() {
  switch (CheckMailSetupState(Profile, static_cast<size_t>(lstTo->count()))) {
    case MailSetupState::IncompleteProfile:
      ShowMessageBox(kIncompleteProfileText, DialogType::Error);
      bnSetupClick();
      return false;
    case MailSetupState::NoRecipient:
      ShowMessageBox(kNoRecipientText, DialogType::Error);
      edTo->setFocus();
      return false;
    case MailSetupState::Ready:
      break;
  }
  return true;
}

void TfrmMail::bnSendClick() {
  // The body of a send under way must stay as it is until the component has taken it.
  if (SendMail.Busy()) return;
  // Must come before the check, which counts the rows of the list: an address typed but not yet
  // entered would otherwise be reported as no recipient.
  TakeTypedRecipient();
  if (!CheckMailSetup()) return;
  AddressMail(SendMail, Profile, FromQString(edFrom->text()), FromQString(edSubject->text()), Recipients());
  // Both are set anew for each send, or the feed would go on from where the last mail stopped. The
  // message comes first, and the recipes are appended below.
  FeedIndex = 0;
  BodyLines = MessageBody(MessageLines());

  ShowProgress(window(), kSendingText, true, true);
  bool built = false;
  {
    // Its destructor takes the progress window down on each way out, also when a recipe is not
    // found and an exception leaves the block, so no message box opens while it is still up.
    struct HideOnExit {
      ~HideOnExit() { HideProgress(); }
    } hide;
    built = AppendRecipePieces(Recipes(), engine::Documents(), BodyLines);
  }
  // Nothing has been handed to the network yet, so leaving here needs no cleaning up.
  if (!built) return;

  // Starts the send, whose first report can arrive in SendMailInfo() during this call. Busy
  // afterwards means that it was accepted and is under way; its end is reported there too.
  SendMail.SetAction(platform::TMailAction::Send_Mail);
  if (SendMail.Status() == platform::MailInfo::Busy)
    ShowMessageBox(kMailSentText, DialogType::Information);
  else
    ShowMessageBox(kCannotSendText, DialogType::Error);
}

// The slot behind the Send button. The exception has to be caught here, because Qt does not
// support exceptions passing through its signal delivery.
void TfrmMail::SendClicked() {
  try {
    bnSendClick();
  } catch (const EMailRecipeNotFound& error) {
    ShowMessageBox(error.what(), DialogType::Error);
  }
}

void TfrmMail::SendMailInfo(platform::TSendMail&, platform::MailInfo status) {
  if (status == platform::MailInfo::Busy) {
    // Tells a send that really started from one refused at once, so that a refusal isn't reported
    // twice.
    sending_ = true;
    bnSend->setEnabled(false);
    sendTimer_.start();
    return;
  }
  sendTimer_.stop();
  bnSend->setEnabled(true);
  if (!sending_) return;  // refused at once: the send reports it
  // Cleared before the message box below, so a further report counts as no send under way.
  sending_ = false;
  if (closePending_) {
    // Out of the component's own call first: closing frees the form.
    QTimer::singleShot(0, this, [this] { bnCloseClick(); });
  }
  // The send was reported as under way; a failure at its end must not go unnoticed.
  if (status != platform::MailInfo::Sent && status != platform::MailInfo::Cancelled)
    ShowMessageBox(kCannotSendText, DialogType::Error);
}

// FeedIndex carries the place in BodyLines from one call to the next, which is why neither may
// change during a send.
void TfrmMail::SendMailFeedData(platform::TSendMail&, std::string& data, size_t maxSize) {
  data = NextBodyPiece(BodyLines, FeedIndex, maxSize);
}

// Empties the message fields and the recipients only; recipes, profile and pick lists stay.
void TfrmMail::bnClearClick() {
  edFrom->clear();
  edTo->clear();
  edSubject->clear();
  mmMessage->clear();
  lstTo->clear();
}

// Inside the main window the form sits in a frame of its own, and it is the frame that must be
// closed, as ShowMailForm() set that one to be deleted on closing.
void TfrmMail::bnCloseClick() {
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
    subWindow->close();
  else
    close();
}

void TfrmMail::closeEvent(QCloseEvent* event) {
  if (SendMail.Busy()) {
    // The mail still goes out; the form closes once it has.
    event->ignore();
    closePending_ = true;
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
      subWindow->hide();
    else
      hide();
    return;
  }
  closePending_ = false;
  event->accept();
}

// Surrounding blanks are cut off, and a field with nothing else in it adds no recipient.
void TfrmMail::TakeTypedRecipient() {
  if (edTo->text().trimmed().isEmpty()) return;
  lstTo->addItem(edTo->text().trimmed());
  edTo->clear();
}

// Enter moves the address to the list; returning true keeps the key from the field itself.
// edToKeyUp() swallows the matching release.
bool TfrmMail::edToKeyDown(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  lstTo->addItem(edTo->text());
  edTo->clear();
  return true;
}

bool TfrmMail::edToKeyUp(QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

bool TfrmMail::lstKeyDown(QListWidget* list, QKeyEvent* event) {
  if (event->key() != Qt::Key_Delete) return false;
  // Runs from the last row upwards, because removing a row moves the later ones down: with rows 1
  // and 2 selected, taking row 1 first would turn row 2 into row 1 and skip it. takeItem() gives
  // up ownership, so the row is deleted here.
  for (int row = list->count() - 1; row >= 0; --row)
    if (list->item(row)->isSelected()) delete list->takeItem(row);
  return true;
}

// Also called for enter and drop events, which works because Qt derives its drag move and enter
// events from QDropEvent. source() is null for a drag from another program, and such a drag is
// refused.
bool TfrmMail::lstRecipesDragOver(QEvent* event) {
  const auto* drag = static_cast<QDropEvent*>(event);
  return gSources != nullptr && drag->source() != nullptr &&
         drag->mimeData()->hasFormat(QString::fromLatin1(controls::kListBoxDragMimeType)) &&
         gSources->IsRecipeDragSource(drag->source());
}

void TfrmMail::lstRecipesDragDrop(QEvent* event) {
  // Tests the drop again, since DraggedRecipes() needs both an installed source object and a drag
  // it recognizes.
  if (!lstRecipesDragOver(event)) return;
  AddEntries(gSources->DraggedRecipes(static_cast<QDropEvent*>(event)->source()));
}

// Returning true ends the handling, so the watched control never sees the event. For drags this
// keeps the list's own code from overruling the decision made here. Events not handled go on to
// the base class.
bool TfrmMail::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == edTo && type == QEvent::KeyPress) return edToKeyDown(static_cast<QKeyEvent*>(event));
  if (watched == edTo && type == QEvent::KeyRelease) return edToKeyUp(static_cast<QKeyEvent*>(event));
  if ((watched == lstTo || watched == lstRecipes) && type == QEvent::KeyPress)
    return lstKeyDown(static_cast<QListWidget*>(watched), static_cast<QKeyEvent*>(event));
  if (watched == lstRecipes->viewport()) {
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (lstRecipesDragOver(event))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    if (type == QEvent::Drop) {
      lstRecipesDragDrop(event);
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Returns null when the socket library can't be loaded. The form deletes itself on closing, alone
// or along with its frame, so the pointer must not be used after that.
TfrmMail* ShowMailForm(QMdiArea* clientArea) {
  if (!platform::TSendMail::LoadSocketLibrary()) return nullptr;
  auto* form = new TfrmMail(clientArea != nullptr ? clientArea->window() : nullptr);
  if (clientArea != nullptr) {
    QMdiSubWindow* subWindow = clientArea->addSubWindow(form, Qt::SubWindow | kFrameFlags);
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    subWindow->show();
    clientArea->setActiveSubWindow(subWindow);
  } else {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
  }
  return form;
}

}  // namespace kb::frontends
