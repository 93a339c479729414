#pragma once
// TfrmMenu: the menu document window, a widget the shell places in an MDI sub-window. A named
// list of dishes for one meal (recipes of cookbooks, food items with an amount, free text and
// other menus) with a number of servings, read from and written to a .MU file (menufile.h).
//
// Rows of the grid egFood: column 0 the item's text, columns 1 to 3 the kind glyphs (recipe,
// food item, text). Each row's object (column 0) is a TLineItemInfo; the window owns every
// object it hands to the grid and frees them when it goes.
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/dates.h"
#include "engine/lineitem.h"
#include "planning/menurows.h"
#include "engine/nutrition.h"
#include "planning/menufile.h"

class QDropEvent;
class QLineEdit;
class QMimeData;
class QPushButton;

namespace kb::controls {
class TCustomEditGrid;
class TEditGrid;
}  // namespace kb::controls

namespace kb::planning {

// The name panel: a click edits the name, a press and move drags the menu.
class TMenuNamePanel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint pressedAt_;
  bool pressed_ = false;
};

// Save As of a planning document over a file that exists: the question whether to replace it;
// true to go on (also when there is no such file).
bool MayReplaceFile(const std::filesystem::path& fileName);

// The drag of a menu's name panel; its data names the menu (TfrmMenu::DraggedPanel).
inline constexpr char kMenuDragMimeType[] = "application/x-kettlebard-menu";

class TfrmMenu : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 18;
  static constexpr int kTextMax = 60;

  explicit TfrmMenu(QWidget* parent = nullptr);
  ~TfrmMenu() override;

  std::string Title;
  std::string FileName;
  bool Modified = false;
  bool CellEdited = false;
  std::vector<std::string> ReferencedFiles;

  TMenuNamePanel* pnlMenuName = nullptr;
  QLineEdit* edTitle = nullptr;
  QLabel* lbServes = nullptr;
  QLineEdit* edServes = nullptr;
  controls::TEditGrid* egFood = nullptr;

  // The rows as file items (the editor's text committed first), and back.
  std::vector<MenuItemLine> Items() const;
  void SetItems(const std::vector<MenuItemLine>& items);
  // The servings the servings edit holds (1 when empty or 0).
  int Servings() const;
  // The window's data as the file holds it.
  MenuData Data() const;

  // --- The file
  // False when the file cannot be read (no message), is no menu ("This file is not a version
  // 1.00 Menu file.") or is damaged (kDamagedMenuText); the window is then left empty.
  bool ReadMenuFile(const std::filesystem::path& fileName);
  // Writes the menu under its name (`title`, else the name shown), records it in the menu lists
  // and clears Modified; false on any input/output error. An empty `fileName` writes FileName.
  bool WriteMenuFile(const std::filesystem::path& fileName, const std::string& title);
  bool WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title);
  bool Save();
  bool SaveAs();
  // True when the menu was written.
  std::function<bool(TfrmMenu&)> OnSaveAs;
  bool IsModified() const { return Modified; }
  bool FormCloseQuery();
  void ClearItems();

  // --- Drops (and the sources other windows take from a menu)
  virtual bool AcceptsSource(const QObject* source) const;
  // Adds what an accepted source carries; false when nothing was added.
  virtual bool AddFromSource(QObject* source);
  void egFoodDragDrop(QObject* source);
  // Appends rows after the existing ones (or from row 0 when it is empty).
  void AppendItems(const std::vector<MenuItemLine>& items);
  // The menu window a control belongs to, or nullptr.
  static TfrmMenu* MenuOf(const QObject* control);
  // The drag data of this menu's name panel, and the panel a drag's data names (nullptr when
  // the data is no menu's or that menu has gone).
  QMimeData* PanelMimeData() const;
  static QObject* DraggedPanel(const QMimeData* data);
  // The source of a drag over a window: a menu's name panel by its data, else the event's source.
  static QObject* DragSourceOf(const QDropEvent* event);

  // Feeds the recipes and food items into an analysis; a date of 0 is today, servings 0 the
  // menu's own. Without keepLists the shared lists of titles and files are emptied first.
  void AddToAnalysis(engine::TNutrition& nutrition, TDateTime date, uint8_t slot, bool keepLists,
                     int servings);

  // --- Events
  void pnlMenuNameClick();
  void edTitleExit();
  void edServesExit();
  void egFoodGlyphClick(int col, int row);
  // The amount dialog for a food row; replaceable by tests.
  std::function<bool(engine::TLineItemInfo& item)> EditAmount;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormResize();
  engine::TLineItemInfo* ObjectOf(int row);
  engine::TLineItemInfo* Keep(engine::TLineItemInfo* item);
  void CommitEditor() const;

  TRowObjects rows_;
  static inline int liveMenus_ = 0;
  // Every menu by its serial number, which a name panel's drag data carries.
  static std::map<uint64_t, TfrmMenu*>& Serials();
  static inline uint64_t nextSerial_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace kb::planning
