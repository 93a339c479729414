#pragma once
// TWineListDlg: the wine list, the user's cellar book of up to 200 wines kept in WINE.LST in
// the program folder (planning/winefile.h). A sorted list of the wines on the left, the fields
// of one wine on the right, and buttons to edit, save, remove, start a new wine and print the
// list (planning/wineprint.h). Each save or removal is written to the file at once.
//
// The Tools menu's Wine List command calls ShowWineList.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "planning/winefile.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kb {
class THStringList;
}

namespace kb::controls {
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

inline constexpr char kCannotOpenWineList[] = "Cannot open Wine List File.";
inline constexpr char kCannotWriteWineList[] = "Cannot write to Wine List File.";
// Free bytes the program folder must have before a wine is saved.
inline constexpr int64_t kWineSaveSpace = 16384;

class TWineListDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 113;
  enum TransferDirection { tdFromFields, tdToFields };

  // Opens WINE.LST and lists its wines (FormCreate); when the file can be neither opened nor
  // made it says so and Opened() is false: the dialog is not to be shown.
  explicit TWineListDlg(QWidget* parent = nullptr);
  ~TWineListDlg() override;

  bool Opened() const { return FOpened; }

  QLabel* WinesinWineList;
  QLabel* WinesInList;
  controls::THListBox* WineList;
  controls::THFFEdit* WineEdit;
  QLabel* Name;
  QLabel* pType;
  QLabel* Color;
  QLabel* Year;
  QLabel* BottlesinStock;
  QLabel* PeakYr;
  QLabel* ServingSuggestions;
  QLineEdit* NameEdit;
  QLineEdit* TypeEdit;
  QLineEdit* ColorEdit;
  QLineEdit* YearEdit;
  QLineEdit* BottlesEdit;
  QLineEdit* PeakYrEdit;
  QPlainTextEdit* ServingSuggestionsMemo;
  QPushButton* bnEdit;
  QPushButton* bnSave;
  QPushButton* bnRemove;
  QPushButton* bnNew;
  QPushButton* bnPrint;
  QPushButton* bnClose;

  TWineFile WineFile;
  int16_t WineCount = 0;
  TWineRecord Current;
  int16_t ListIndex = -1;    // list position of the wine being edited
  int16_t RecordNumber = 0;  // its record in the file; 0 for a new wine
  bool Modified = false;     // a field changed since the wine was shown or saved

  // The record number of the list line with that text; 0 when there is none.
  int RecordOfLine(const std::string& lineText) const;
  void TransferFields(TransferDirection direction);
  void ShowCount();
  void UpdateButtons();

  bool FormCreate();
  // True when the dialog may close.
  bool FormCloseQuery();
  void FormClose();
  void bnEditClick();
  void bnSaveClick();
  void bnNewClick();
  void bnRemoveClick();
  void bnPrintClick();
  void NameEditChange();
  void WineListClick();
  void WineEditChange();

 public slots:
  // Every way of closing (Close, Escape, the close box) asks FormCloseQuery first.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The selected list line, -1 for none.
  int SelectedLine() const;
  int RecordOfItem(int line) const;
  // Writes Current (taken from the fields) to the file and its line to the list, or says why
  // not. False when the save stops at once (a duplicate line), true when the fields are to be
  // shown again.
  bool StoreCurrent();
  // Makes `line` the list's one selected line; a line past the last selects nothing.
  void SelectLine(int line);
  // The suggestions as stored (CR LF line breaks); typing beyond their maximum is cut off.
  std::string SuggestionsText() const;
  void LimitSuggestions();

  // The list's lines, sorted and keeping equal lines, so that two wines of a damaged file that
  // show the same line are both listed.
  std::unique_ptr<THStringList> FLines;
  bool FOpened = false;
  bool FTransferring = false;
  bool FClosed = false;
};

// Shows the wine list modally and releases it; false when the list file could not be opened.
bool ShowWineList(QWidget* parent);

}  // namespace kb::planning
