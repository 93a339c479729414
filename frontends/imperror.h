#pragma once
// Import Results: the one window that lists the imported recipes that had a problem, sorted by
// name, each with its status code (5000..5019) and the cookbook it went into. It is emptied when
// an import starts, shown when an import ends with problems, and kept (hidden) between showings,
// so its lines stay until the next import, Clear All or Remove. Double-clicking a line opens that
// recipe from the first open cookbook that holds its title.
//
// Inside the main window it shows as a child window of the client area; closing it takes it out
// of the area again and hides it. Without a client area it is a window of its own.
#include <QWidget>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/lists.h"

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace kb::engine {
class TCookbook;
}

namespace kb::frontends {

inline constexpr int kImportResultsHelpContext = 148;

// The object behind each line of the results list.
struct TErrorItem {
  int16_t code = 0;                         // import status, 5000..5019
  engine::TCookbook* cookbook = nullptr;    // the cookbook the recipe went into; never read back
};

// Opens a recipe of an open cookbook in a recipe window, by number and index position.
using RecipeOpener = std::function<void(engine::TCookbook& cookbook, int number, int position)>;

class TfrmImportErrors : public QWidget {
  Q_OBJECT

 public:
  // `clientArea` (may be none) is where the window shows; `openRecipe` opens a listed recipe.
  explicit TfrmImportErrors(QMdiArea* clientArea = nullptr, RecipeOpener openRecipe = {}, QWidget* owner = nullptr);
  ~TfrmImportErrors() override;  // FormDestroy

  QListWidget* lstErrors;
  QPushButton* bnRemove;
  QPushButton* bnClear;
  QPushButton* bnView;
  QPushButton* bnClose;

  // Adds `name` (Windows-1252) at its sorted place, with its code and cookbook.
  void AddImportError(std::string_view name, int16_t code, engine::TCookbook* cookbook);
  int ImportErrorCount() const;
  // The name and object of line `index`.
  std::string ErrorName(int index) const;
  const TErrorItem& ErrorItem(int index) const;

  // Shows the window (inside the client area when there is one) and brings it to the front.
  void ShowResults();
  // Takes the window out of the client area and hides it; its lines stay.
  void HideResults();
  // Whether the window shows (in the client area or on its own).
  bool ResultsShowing() const;
  // The client area's window that holds it while it shows there, else none.
  QMdiSubWindow* SubWindow() const;

  void bnRemoveClick();
  void bnClearClick();
  void bnViewClick();
  void bnCloseClick();
  void lstErrorsDblClick();

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose: refuses, hides instead
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int SelectedLine() const;
  void ClearLines();

  QMdiArea* clientArea_;
  RecipeOpener openRecipe_;
  QWidget* owner_;
  QPointer<QMdiSubWindow> subWindow_;
  THStringList errors_;  // sorted names, each with its TErrorItem (owned)
};

// The one results window: made at start-up, after the main window and the progress pop-up, by
// CreateImportResults; ImportResults() gives it, and makes one without a client area when none
// was made. DestroyImportResults ends it.
TfrmImportErrors* CreateImportResults(QMdiArea* clientArea, RecipeOpener openRecipe);
TfrmImportErrors& ImportResults();
void DestroyImportResults();

}  // namespace kb::frontends
