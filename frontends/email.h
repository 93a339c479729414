#pragma once
// Mail: the window that sends recipes by e-mail. The user names a sender, recipients, a subject
// and a message, gathers recipes from the open cookbooks, and Send hands everything to the mail
// component: the message, then each recipe as export text, so that a receiving copy of the
// program can import them. The form remembers its fields and histories in list files in the
// program folder (frontends/emailrules.h), read when it opens and written when it is destroyed.
//
// The shell's Mail Recipes command calls ShowMailForm; the shell also installs the
// MailRecipeSources through which the form reads the recipes selected in its windows.
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/lineitem.h"
#include "frontends/emailrules.h"
#include "platform/sendmail.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QObject;
class QPlainTextEdit;
class QPushButton;

namespace kb::frontends {

// A recipe as a window holding recipes lists it.
struct RecipeEntry {
  enum class From { CookbookWindow, RecipeClipboard };
  From from = From::CookbookWindow;
  std::string text;          // a cookbook window: the title; the recipe clipboard: the entry text
  std::string cookbookFile;  // the file of the cookbook that holds the recipe
};

// What the mail form needs of the windows that hold recipes; the shell installs one.
class MailRecipeSources {
 public:
  virtual ~MailRecipeSources() = default;
  // For every document window of the main window, in window order: a cookbook window's
  // selected recipes in list order, and the recipe clipboard window's selected lines in list
  // order (the entry text and cookbook file that TRecipeClipboard.GetItem gives).
  virtual std::vector<RecipeEntry> SelectedRecipes() = 0;
  // Whether a drag from `source` carries recipes: the recipe list of a cookbook window (or its
  // category list, standing for all listed recipes) or of the recipe clipboard window.
  virtual bool IsRecipeDragSource(const QObject* source) = 0;
  // The recipes such a drag carries, as SelectedRecipes gives them for that window.
  virtual std::vector<RecipeEntry> DraggedRecipes(const QObject* source) = 0;
  // The Open Recipe dialog captioned "Add Recipes", its OK button "&Add", without its button
  // for unopened cookbooks, its recipe list with multiple selection stretched up over the name
  // edit. True when it closed with OK and holds a chosen recipe; then `cookbookLine` is the
  // selected line of its cookbook list and `titles` its selected recipes in list order.
  virtual bool ChooseRecipes(QWidget* parent, std::string& cookbookLine, std::vector<std::string>& titles) = 0;
};

MailRecipeSources* InstalledMailRecipeSources();
// Installs `sources` (nullptr removes them); returns the ones they replace.
MailRecipeSources* InstallMailRecipeSources(MailRecipeSources* sources);

class TfrmMail : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMail(QWidget* parent = nullptr);  // FormCreate
  ~TfrmMail() override;                          // FormDestroy

  QPushButton* bnFrom;
  QLineEdit* edFrom;
  QPushButton* bnTo;
  QLineEdit* edTo;
  QListWidget* lstTo;
  QPushButton* bnSubject;
  QLineEdit* edSubject;
  QPushButton* bnMessage;
  QPlainTextEdit* mmMessage;
  QPushButton* bnRecipes;
  QListWidget* lstRecipes;
  QPushButton* bnClose;
  QPushButton* bnSetup;
  QPushButton* bnClear;
  QPushButton* bnSend;
  platform::TSendMail SendMail;

  std::vector<std::string> EmailLines;
  std::vector<std::string> IdentityHistory;
  std::vector<std::string> AddressHistory;
  std::vector<std::string> SubjectHistory;
  std::vector<std::string> MessageHistory;
  std::vector<std::string> Profile;  // name, e-mail address, server
  std::filesystem::path ProgramFolder;  // where the list files are
  std::vector<std::string> BodyLines;
  int32_t FeedIndex = 0;

  void bnFromClick();
  void bnToClick();
  void bnSubjectClick();
  void bnMessageClick();
  void bnSetupClick();
  void bnRecipesClick();
  // Throws EMailRecipeNotFound when an open cookbook lacks a listed recipe; nothing is sent then.
  void bnSendClick();
  void bnClearClick();
  void bnCloseClick();
  bool CheckMailSetup();
  void CollectSelectedRecipes();
  void SendMailFeedData(platform::TSendMail& sender, std::string& data, size_t maxSize);

  // The recipient lines, the message lines and the listed recipes.
  std::vector<std::string> Recipients() const;
  std::vector<std::string> MessageLines() const;
  std::vector<MailRecipe> Recipes() const;
  // The line object of recipe line `row`.
  const engine::TLineItemInfo& RecipeItem(int row) const;
  // Adds a recipe line with its object (kind recipe, text the cookbook file).
  void AddRecipe(const std::string& title, const std::string& cookbookFile);

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Send takes an address left in the To line (Enter not pressed) as a recipient.
  void TakeTypedRecipient();
  bool edToKeyDown(QKeyEvent* event);
  bool edToKeyUp(QKeyEvent* event);
  bool lstKeyDown(QListWidget* list, QKeyEvent* event);
  bool lstRecipesDragOver(QEvent* event);
  void lstRecipesDragDrop(QEvent* event);
  void AddEntries(const std::vector<RecipeEntry>& entries);
  void SendMailInfo(platform::TSendMail& sender, platform::MailInfo status);
  // The send button's handler: a missing recipe is shown as an error.
  void SendClicked();
  // A list file of the program folder, found whatever the case of its name.
  std::filesystem::path ListFile(const char* name) const;

  QTimer sendTimer_;     // moves the component's send on while it is busy
  bool sending_ = false;       // a send was accepted and has not ended
  bool closePending_ = false;  // closed while sending: closes once the send has ended
};

// Creates the mail form in the client area (or as a window of its own without one) and shows
// it; the form frees itself when closed. None when the mail library cannot be started.
TfrmMail* ShowMailForm(QMdiArea* clientArea);

}  // namespace kb::frontends
