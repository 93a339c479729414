#pragma once
// The find-as-you-type edit that THFFEdit and TFFEdit share: a single-line edit bound to a list
// box. Typing finds the first item that begins with the text, makes it the list's current item
// and completes the text with the rest of the item, selected so that typing on replaces it.
// Page Up, Page Down, Up and Down move through the list and take its current item; so do
// presses, keys and changes in the list itself. The two edits differ only in their list.
#include <QLineEdit>
#include <string>
#include <string_view>

namespace kb::controls {

// `text` cut before its n-th TAB (n > 0); whole when n is 0 or the text has fewer TABs.
std::string CutBeforeTab(std::string_view text, int n);

class TCustomFindEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCustomFindEdit(QWidget* parent = nullptr);

  // Enter acts as Tab.
  bool Return2Tab() const { return FReturn2Tab; }
  void SetReturn2Tab(bool return2Tab) { FReturn2Tab = return2Tab; }
  // How much of a list item is taken: all of it (0), or the part before its n-th TAB.
  int TabbedItem() const { return FTabbedItem; }
  void SetTabbedItem(int tabbedItem) { FTabbedItem = tabbedItem; }
  // The edit keeps the Tab key instead of moving the focus.
  bool WantTab() const { return FWantTab; }
  void SetWantTab(bool wantTab) { FWantTab = wantTab; }

  // The list item's text, cut by TabbedItem.
  std::string GetListItemText(int index) const;

 signals:
  // Every change of the text, before the completion runs (and again for the completed text).
  void Change();

 protected:
  // The bound list, as each edit reaches it.
  virtual bool ListBound() const = 0;
  virtual int ListCount() const = 0;
  virtual int ListCurrent() const = 0;
  virtual std::string ListItem(int index) const = 0;
  // The first item from `start` on that begins with `prefix` (case-insensitive), made the
  // list's current item; -1 when there is none.
  virtual int ListSelectPrefix(int start, const std::string& prefix) = 0;
  // Hands a navigation key (press or release) to the list.
  virtual void ListKey(QKeyEvent* event) = 0;

  // The list's current item becomes the text, all of it selected, without completing.
  void TakeCurrentItem();

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Complete();
  void TakeItem(int index);
  static bool IsNavigationKey(int key);

  bool FReturn2Tab = false;
  int FTabbedItem = 0;
  bool FCompleting = false;
  bool FWantTab = false;
};

}  // namespace kb::controls
