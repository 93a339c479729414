#pragma once
// Pick Something: a pick list with history. The caller sets the caption, a start text and the
// history; the user picks an entry (its text goes into the edit), adds the edit's text or
// deletes entries, and after OK the caller takes the text, the selected entries and the list,
// which stays sorted in the lstrcmpi order.
#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kb::frontends {

class TfrmPick : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPick(QWidget* parent = nullptr);

  QLineEdit* edPick;
  QListWidget* lstPick;
  QPushButton* bnAdd;
  QPushButton* bnDelete;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  // The edit's text, Windows-1252.
  std::string PickText() const;
  void SetPickText(std::string_view text);
  // Puts `text` at its sorted place in the list (after equal entries).
  void AddEntry(std::string_view text);
  // Replaces the list with `entries`, sorted.
  void SetEntries(const std::vector<std::string>& entries);
  // The list in its order, and the selected entries in that order.
  std::vector<std::string> Entries() const;
  std::vector<std::string> SelectedEntries() const;

  void bnAddClick();
  void bnDeleteClick();
  void lstPickClick();
  void lstPickDblClick();
  void HelpBtnClick();
};

}  // namespace kb::frontends
