#pragma once
// The help window: the program's help file (ketlbard.qhc and ketlbard.qch in the program folder,
// made from help/) shown over Qt's help engine, with its contents, its index and a full-text
// search beside the topic. Every help context number the program uses names one topic through the
// help file's identifier "context-" + the number. One window serves the whole run.
//
// InstallHelpWindow makes it the program's help (controls/dialogs/helpfile.h) and installs the
// two help hooks: F1 opens the topic of the active form (the form that holds the focus, or the
// active document window), and a request for the generic topic 1 opens the active document
// window's own topic.
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

namespace kb::shell {

inline constexpr char kHelpCollectionFile[] = "ketlbard.qhc";
inline constexpr char kHelpDocumentationFile[] = "ketlbard.qch";
// The identifier of the Using Help topic, which has no context number.
inline constexpr char kUsingHelpIdentifier[] = "using-help";

// The identifier of a help context in the help file.
std::string ContextIdentifier(int context);

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  // Opens the collection file; IsReady tells whether it could.
  explicit THelpWindow(const QString& collectionFile, QWidget* parent = nullptr);
  ~THelpWindow() override;

  bool IsReady() const { return ready_; }
  QHelpEngine* Engine() const { return engine_.get(); }
  // The topic of an identifier of the help file; an empty URL when it has none.
  QUrl TopicOf(const std::string& identifier) const;
  // Shows the topic; false when the help file has no topic for it.
  bool ShowTopic(const std::string& identifier);
  bool ShowContext(int context) { return ShowTopic(ContextIdentifier(context)); }
  // The index page, its search field focused.
  void ShowIndex();
  QUrl CurrentTopic() const;
  // Shows the window in front (over a modal dialog, modal itself).
  void Present();

  QTabWidget* Tabs;
  QLineEdit* IndexFilter;
  QTextBrowser* Browser;

 private:
  std::unique_ptr<QHelpEngine> engine_;
  bool ready_ = false;
};

// The help window of this run, made on first use; nullptr when the help file is not there (the
// user has been told).
THelpWindow* HelpWindow();

// Makes the help window the program's help and installs the F1 and generic-topic hooks.
void InstallHelpWindow();

// The topic F1 opens: the context of the form that holds the focus or of its nearest parent that
// has one, else of the active document window; 0 (the contents) when none has one.
int ActiveFormHelpContext();

}  // namespace kb::shell
