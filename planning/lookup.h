#pragma once
// TLookupTools: the one dialog over the five reference tables (glossary, seasonings by
// seasoning and by food, substitutions, yields and equivalents). The user types or picks a term
// on the left and reads its text on the right. The tables and the search are lookupblock.h.
//
// The Tools menu reaches it through ShowLookup: kinds 0, 1, 3 and 4 for the Glossary,
// Seasonings, Substitutions and Yields & Equivalents commands, kind 5 for the Lookup command,
// which searches every table for the word and opens the one where it was found.
#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

#include "planning/lookupblock.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kb::controls {
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

class TLookupTools : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 14;
  static constexpr int kClientWidth = 612;
  static constexpr int kClientHeight = 322;
  // How much narrower the window is for the tables of one column (kinds 0 to 2).
  static constexpr int kNarrowBy = 150;

  // The dialog for `kind` (0..5) opened with `word`. For kind 5 the tables are searched first
  // and the dialog opens on the one where the word was found. The caller shows the dialog only
  // when `found`, and frees it in any case.
  static std::unique_ptr<TLookupTools> CreateLookup(QWidget* owner, int kind, std::string_view word, bool& found);
  ~TLookupTools() override;

  QLabel* SourceLabel;
  controls::THFFEdit* SourceEdit;
  controls::THListBox* SourceLb;
  QLabel* DestLabel;
  QPlainTextEdit* DestMem;
  QGroupBox* GroupBox1;
  QRadioButton* SeasoningToFoods;
  QRadioButton* FoodToSeasonings;
  QPushButton* bbClose;

  int Kind = lkAllTables;
  std::string Word;  // at most 255 characters
  TLookupBlock Block;
  int LastIndex = -1;  // the list item whose text is shown

  void LoadLookupBlock(int kind);
  // The list from the entries; the text, the selection and the edit start empty.
  void FillLookupList();
  bool FindEntryPrefix(std::string_view word, int& index) const { return Block.FindEntryPrefix(word, index); }
  bool FindEntryClosest(std::string_view word, int& index) const { return Block.FindEntryClosest(word, index); }
  void SetLookupCaptions();

  void FormCreate();
  void FormDestroy();
  void SeasoningToFoodsClick();
  void SourceLbClick();
  void SourceEditChange();

 protected:
  // Escape closes the dialog (with OK) from the form and every control but the text.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TLookupTools(QWidget* owner, int kind, std::string_view word);
  // The list item that is selected, -1 for none.
  int SelectedItem() const;
  void ShowText(int item);
};

// Opens the lookup dialog for `kind` with `word` (the word at the caret) and shows it modally
// when the word was found or a table was asked for; false when nothing was shown. For kind 5
// the caller tells the user that nothing matched.
bool ShowLookup(int kind, std::string_view word, QWidget* parent);

}  // namespace kb::planning
