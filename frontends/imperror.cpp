/*
 * Keeps the list of recipes that had import problems and shows it in a window that can be hidden
 * and shown again without losing its lines. AddImportError puts each problem into the sorted
 * errors_ and into the list box at the same index, and the button and double-click handlers depend
 * on these two staying in step. With a client area, ShowResults wraps the form in an MDI frame and
 * HideResults takes it out again, so the form outlives its frames. One process-wide instance is
 * kept in gResults through the three functions at the end.
 */
#include "imperror.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "engine/registry.h"
#include "frontends/importrules.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::FormFont;
using controls::PlaceControl;

constexpr Qt::WindowFlags kFrameFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                        Qt::CustomizeWindowHint;

// Clears itself when the form is deleted by another route, such as with its owner window, so
// ImportResults never hands out a dead form.
QPointer<TfrmImportErrors> gResults;

}  // namespace

TfrmImportErrors::TfrmImportErrors(QMdiArea* clientArea, RecipeOpener openRecipe, QWidget* owner)
    : QWidget(owner, Qt::Window | kFrameFlags),
      clientArea_(clientArea),
      openRecipe_(std::move(openRecipe)),
      owner_(owner) {
  setWindowTitle(QStringLiteral("Import Results"));
  setFixedSize(414, 198);
  setFont(FormFont("Arial", 8));
  errors_.SetSorted(true);
  // One name can fail more than once, and each failure needs its own line and its own TErrorItem.
  errors_.SetDuplicates(TDuplicates::Accept);

  lstErrors = new QListWidget(this);
  PlaceControl(lstErrors, 8, 8, 304, 182);
  lstErrors->setSelectionMode(QAbstractItemView::SingleSelection);

  bnRemove = new QPushButton(QStringLiteral("Remove"), this);
  PlaceControl(bnRemove, 320, 8, 86, 27);
  bnClear = new QPushButton(QStringLiteral("Clear All"), this);
  PlaceControl(bnClear, 320, 40, 86, 27);
  bnView = new QPushButton(QStringLiteral("View Problem"), this);
  PlaceControl(bnView, 320, 72, 86, 27);
  bnView->setVisible(false);
  bnClose = new QPushButton(QStringLiteral("C&lose"), this);
  PlaceControl(bnClose, 320, 163, 86, 27);

  connect(bnRemove, &QPushButton::clicked, this, &TfrmImportErrors::bnRemoveClick);
  connect(bnClear, &QPushButton::clicked, this, &TfrmImportErrors::bnClearClick);
  connect(bnView, &QPushButton::clicked, this, &TfrmImportErrors::bnViewClick);
  connect(bnClose, &QPushButton::clicked, this, &TfrmImportErrors::bnCloseClick);
  connect(lstErrors, &QListWidget::itemDoubleClicked, this, &TfrmImportErrors::lstErrorsDblClick);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
          [] { controls::ShowHelpContext(kImportResultsHelpContext); });

  lstErrors->setFocus();
  controls::CentreOnScreen(this);
}

// The string list holds only bare pointers to the items, so they are deleted here, while lstErrors
// still exists for ClearLines to empty.
TfrmImportErrors::~TfrmImportErrors() { ClearLines(); }

void TfrmImportErrors::AddImportError(std::string_view name, int16_t code, engine::TCookbook* cookbook) {
  auto* item = new TErrorItem{code, cookbook};
  // The sorted list chooses the place, and the row goes in at that same index. With "Bread" and
  // "Soup" present, "Cake" gets index 1 in both.
  const int index = errors_.AddObject(name, item);
  lstErrors->insertItem(index, platform::ToQString(errors_.Get(index)));
}

int TfrmImportErrors::ImportErrorCount() const { return errors_.GetCount(); }

std::string TfrmImportErrors::ErrorName(int index) const { return errors_.Get(index); }

const TErrorItem& TfrmImportErrors::ErrorItem(int index) const {
  return *static_cast<const TErrorItem*>(errors_.GetObject(index));
}

// Checks the selection as well as the current row, since a list can have a current row that is not
// selected. Returns -1 when there is no usable line.
int TfrmImportErrors::SelectedLine() const {
  const int row = lstErrors->currentRow();
  if (row < 0 || row >= errors_.GetCount() || !lstErrors->item(row)->isSelected()) return -1;
  return row;
}

void TfrmImportErrors::ClearLines() {
  // The items go before the strings, because Clear would drop the last pointers to them.
  for (int i = 0; i < errors_.GetCount(); ++i) delete static_cast<TErrorItem*>(errors_.GetObject(i));
  errors_.Clear();
  lstErrors->clear();
}

void TfrmImportErrors::bnRemoveClick() {
  const int line = SelectedLine();
  if (line < 0) return;
  // Item, string and row are all removed by the same index, so that later lines shift together.
  delete static_cast<TErrorItem*>(errors_.GetObject(line));
  errors_.Delete(line);
  delete lstErrors->takeItem(line);
}

void TfrmImportErrors::bnClearClick() { ClearLines(); }

void TfrmImportErrors::bnViewClick() {
  const int line = SelectedLine();
  if (line < 0) return;
  ShowMessageBox(ImportStatusText(ErrorItem(line).code), platform::DialogType::Information);
}

void TfrmImportErrors::lstErrorsDblClick() {
  const int line = SelectedLine();
  if (line < 0) return;
  // The recipe is looked up by name at the time of the click, not through the cookbook kept with
  // the line. Nothing opens if it is not found or no opener was given.
  const ImportedRecipeLocation found = FindImportedRecipe(engine::Documents(), errors_.Get(line));
  if (found.cookbook != nullptr && openRecipe_) openRecipe_(*found.cookbook, found.number, found.position);
}

void TfrmImportErrors::bnCloseClick() { HideResults(); }

void TfrmImportErrors::ShowResults() {
  if (clientArea_ != nullptr && !subWindow_) {
    subWindow_ = clientArea_->addSubWindow(this, Qt::SubWindow | kFrameFlags);
    // Lets eventFilter catch the frame's Close event, which goes to the frame and not to this
    // form.
    subWindow_->installEventFilter(this);
  }
  if (subWindow_) {
    // HideResults hides the form itself, so showing the frame alone would leave it empty.
    show();
    // A minimised window comes back at its size.
    if (subWindow_->isMinimized())
      subWindow_->showNormal();
    else
      subWindow_->show();
    clientArea_->setActiveSubWindow(subWindow_);
  } else {
    show();
    raise();
    activateWindow();
  }
  lstErrors->setFocus();
}

void TfrmImportErrors::HideResults() {
  if (subWindow_) {
    QMdiSubWindow* subWindow = subWindow_;
    // Cleared first, so that the next ShowResults builds a new frame.
    subWindow_ = nullptr;
    subWindow->removeEventFilter(this);
    // The form must be taken out before the frame is deleted, or it would be destroyed with it.
    // setParent then makes it a separate window again with its own flags.
    subWindow->setWidget(nullptr);
    setParent(owner_, Qt::Window | kFrameFlags);
    // This can run from the frame's own Close event, so the frame may only be deleted after that
    // event is done.
    subWindow->deleteLater();
  }
  hide();
}

QMdiSubWindow* TfrmImportErrors::SubWindow() const { return subWindow_; }

bool TfrmImportErrors::ResultsShowing() const { return subWindow_ ? subWindow_->isVisible() : isVisible(); }

void TfrmImportErrors::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; the lines remain for the next ShowResults.
  event->ignore();
  HideResults();
}

bool TfrmImportErrors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == subWindow_ && event->type() == QEvent::Close) {
    event->ignore();
    HideResults();
    // Stops the frame from handling the event itself, as HideResults has already detached the form
    // from it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

TfrmImportErrors* CreateImportResults(QMdiArea* clientArea, RecipeOpener openRecipe) {
  DestroyImportResults();
  // Owned by the main window, so the results are deleted with it.
  QWidget* owner = clientArea != nullptr ? clientArea->window() : nullptr;
  gResults = new TfrmImportErrors(clientArea, std::move(openRecipe), owner);
  return gResults;
}

TfrmImportErrors& ImportResults() {
  if (!gResults) gResults = new TfrmImportErrors();
  return *gResults;
}

// Deletes at once, so it must not be called from one of the form's own handlers. With no form this
// does nothing.
void DestroyImportResults() { delete gResults.data(); }

}  // namespace kb::frontends
