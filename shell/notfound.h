#pragma once
// The missing-files dialog: a text above the names of the files a planning document refers to
// that could not be found. Modal; OK closes it.
#include <QDialog>
#include <string_view>

class QLabel;
class QListWidget;
class QPushButton;

namespace kb {
class THStrings;
}

namespace kb::shell {

inline constexpr char kMissingCookbooksText[] =
    "The following cookbook files were not found on your disk.  Use the File|Open command to find and load them.";
inline constexpr char kMissingMenusText[] =
    "The following menu files were not found on your disk.  Use the File|Open command to find and load them.";

class TfrmNotFound : public QDialog {
  Q_OBJECT

 public:
  TfrmNotFound(std::string_view text, const THStrings& names, QWidget* parent = nullptr);

  QLabel* Label1;
  QListWidget* FileList;
  QPushButton* OKBtn;
};

// Shows the dialog modally with `text` above `names`.
void ShowMissingFiles(std::string_view text, const THStrings& names);

}  // namespace kb::shell
