/*
 * Shows the program's help in one window built on Qt's help engine, with contents, index and
 * search beside a topic browser. A request arrives as a context number at ShowHelp, the viewer
 * installed with the controls library; F1 gets there by way of HelpKeyFilter, which asks
 * ActiveFormHelpContext for the number. HelpWindow makes the window on first need and keeps it in
 * TheHelpWindow until the main window is destroyed. Contexts become topics through identifiers
 * such as "context-21". InstallHelpWindow sets all this up and needs the QApplication to exist.
 */
#include "helpwin.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <filesystem>

#include "base/messages.h"
#include "controls/dialogs/helpfile.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"
#include "shell/helpforms.h"
#include "shell/mainwind.h"

namespace kb::shell {
namespace {

// A request for this context names no form of its own: ShowHelp replaces it with the active child
// window's context, if that has one.
constexpr int kGenericTopic = 1;

// Shows the help file's pages; links within them stay in the help file.
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {}

  QVariant loadResource(int type, const QUrl& name) override {
    // Pages, images and style sheets inside the help file have "qthelp" addresses, which
    // QTextBrowser cannot load by itself; the engine supplies their bytes.
    if (name.scheme() == QLatin1String("qthelp")) {
      const QByteArray data = engine_->fileData(name);
      // A style sheet is taken as text.
      if (type == QTextDocument::StyleSheetResource) return QString::fromUtf8(data);
      return data;
    }
    return QTextBrowser::loadResource(type, name);
  }

 private:
  // Borrowed from the THelpWindow, which owns the engine.
  QHelpEngine* engine_;
};

// Returns the pointer by reference, so that HelpWindow can fill it and the main window's end can
// empty it.
std::unique_ptr<THelpWindow>& TheHelpWindow() {
  static std::unique_ptr<THelpWindow> window;
  return window;
}

QString HelpFile(const char* name) {
  const std::filesystem::path path = platform::FindPathNoCase(platform::ProgramFolder() / name);
  return QString::fromStdString(path.string());
}

void ShowHelp(int context) {
  THelpWindow* window = HelpWindow();
  // HelpWindow has already told the user why there is no help.
  if (window == nullptr) return;
  if (context == kGenericTopic) {
    TMainWindow* main = MainWindow();
    QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
    if (const int own = active != nullptr ? controls::HelpContextOf(active->widget()) : 0; own > 0) context = own;
  }
  // A context without a topic falls back to context 0; the window is presented whether or not that
  // one is found.
  if (!window->ShowContext(context)) window->ShowContext(0);
  window->Present();
}

// F1 anywhere in the program opens the topic of the active form.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Installed on the application, the filter also sees the key on its way to the native window,
    // before the widget gets it. Taking widgets only makes one key press open help once.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        QApplication::activeWindow() == nullptr || !watched->isWidgetType())
      return false;
    controls::ShowHelpContext(ActiveFormHelpContext());
    // Stops the event here, so F1 is not handled again by the widget or its parents.
    return true;
  }
};

}  // namespace

// The help file must define its topics under this same spelling: 21 gives "context-21".
std::string ContextIdentifier(int context) { return "context-" + std::to_string(context); }

THelpWindow::THelpWindow(const QString& collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(std::make_unique<QHelpEngine>(collectionFile)) {
  setObjectName(QStringLiteral("HelpWindow"));
  // An open help window must not keep the program running after its last other window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("Kettlebard Help"));
  resize(820, 600);
  // A read-only engine would make no search index.
  engine_->setReadOnly(false);
  // The file is looked for first because setupData would create a new, empty collection in its
  // place.
  ready_ = QFileInfo::exists(collectionFile) && engine_->setupData();
  // The help file beside the collection, whatever folder the collection was made in.
  const QString documentation = QFileInfo(collectionFile).dir().filePath(QString::fromLatin1(kHelpDocumentationFile));
  // Registering a namespace a second time fails and would make a good help file look unready, so
  // it is done only when the collection lacks it.
  if (ready_ && !engine_->registeredDocumentations().contains(QHelpEngineCore::namespaceName(documentation))) {
    ready_ = engine_->registerDocumentation(documentation);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter);
  Tabs = new QTabWidget(splitter);
  Tabs->setObjectName(QStringLiteral("HelpTabs"));
  Browser = new HelpBrowser(engine_.get(), splitter);
  Browser->setObjectName(QStringLiteral("HelpTopic"));
  // Widget 1 is the browser, since Tabs was created in the splitter first; it takes the extra
  // width when the window grows.
  splitter->setStretchFactor(1, 3);

  Tabs->addTab(engine_->contentWidget(), QStringLiteral("&Contents"));
  auto* indexPage = new QWidget(Tabs);
  auto* indexLayout = new QVBoxLayout(indexPage);
  IndexFilter = new QLineEdit(indexPage);
  IndexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
  IndexFilter->setPlaceholderText(QStringLiteral("Type a word to look for"));
  indexLayout->addWidget(IndexFilter);
  indexLayout->addWidget(engine_->indexWidget());
  // ShowIndex selects this page by its position, 1, so the order of the addTab calls matters.
  Tabs->addTab(indexPage, QStringLiteral("&Index"));
  auto* searchPage = new QWidget(Tabs);
  auto* searchLayout = new QVBoxLayout(searchPage);
  QHelpSearchEngine* search = engine_->searchEngine();
  searchLayout->addWidget(search->queryWidget());
  searchLayout->addWidget(search->resultWidget());
  Tabs->addTab(searchPage, QStringLiteral("&Search"));

  connect(engine_->contentWidget(), &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { Browser->setSource(url); });
  connect(engine_->indexWidget(), &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& document, const QString&) { Browser->setSource(document.url); });
  connect(engine_->indexWidget(), &QHelpIndexWidget::documentsActivated, this,
          [this](const QList<QHelpLink>& documents, const QString&) {
            // A keyword with several topics opens the first one without asking.
            if (!documents.isEmpty()) Browser->setSource(documents.first().url);
          });
  connect(IndexFilter, &QLineEdit::textChanged, engine_->indexWidget(),
          [this](const QString& text) { engine_->indexWidget()->filterIndices(text); });
  connect(IndexFilter, &QLineEdit::returnPressed, engine_->indexWidget(), &QHelpIndexWidget::activateCurrentItem);
  connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
          [search] { search->search(search->queryWidget()->searchInput()); });
  connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
          [this](const QUrl& url) { Browser->setSource(url); });
  // Filling the three panes needs a working engine. HelpWindow discards an object that is not
  // ready, so its panes may stay empty.
  if (ready_) {
    engine_->contentModel()->createContents(QString());
    engine_->indexModel()->createIndex(QString());
    search->reindexDocumentation();
  }
}

// Defined here, where QHelpEngine is a complete type, as deleting it through the unique_ptr
// requires.
THelpWindow::~THelpWindow() = default;

QUrl THelpWindow::TopicOf(const std::string& identifier) const {
  if (!ready_) return {};
  const QList<QHelpLink> documents = engine_->documentsForIdentifier(QString::fromStdString(identifier));
  // Several topics may carry one identifier; the first is taken, and an empty address means there
  // is none.
  return documents.isEmpty() ? QUrl() : documents.first().url;
}

bool THelpWindow::ShowTopic(const std::string& identifier) {
  const QUrl topic = TopicOf(identifier);
  // The browser keeps the page it had, so a caller can try another identifier.
  if (topic.isEmpty()) return false;
  Browser->setSource(topic);
  return true;
}

void THelpWindow::ShowIndex() {
  Tabs->setCurrentIndex(1);
  IndexFilter->setFocus();
}

QUrl THelpWindow::CurrentTopic() const { return Browser->source(); }

void THelpWindow::Present() {
  // Over a modal dialog the help must take input of its own, so it is modal itself until closed.
  const Qt::WindowModality modality = QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != this
                                          ? Qt::ApplicationModal
                                          : Qt::NonModal;
  if (windowModality() != modality) {
    // Qt applies a changed modality only when a window is shown, so a visible one is hidden first
    // and shown again below.
    hide();
    setWindowModality(modality);
  }
  show();
  raise();
  activateWindow();
}

THelpWindow* HelpWindow() {
  std::unique_ptr<THelpWindow>& window = TheHelpWindow();
  if (!window) {
    auto made = std::make_unique<THelpWindow>(HelpFile(kHelpCollectionFile));
    // An unready window is dropped and not stored, so the next request tries again and a help file
    // added meanwhile is found.
    if (!made->IsReady()) {
      ShowMessageBox("The help file (" + std::string(kHelpCollectionFile) + ") is not in the program folder.",
                     platform::DialogType::Error);
      return nullptr;
    }
    // The help of a program folder lives as long as the main window that works in it.
    if (TMainWindow* main = MainWindow()) QObject::connect(main, &QObject::destroyed, [] { TheHelpWindow().reset(); });
    window = std::move(made);
  }
  return window.get();
}

void InstallHelpWindow() {
  RegisterHelpForms();
  controls::InstallHelpViewer(ShowHelp);
  // The filter is installed once however often this function runs, as a second one would be left
  // in place for good. qApp owns it.
  static HelpKeyFilter* filter = nullptr;
  if (filter == nullptr) {
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

// Asks from the inside out: the focused widget, then the active window, then the main window's
// active child. The first context above 0 wins, so a dialog with its own topic comes before the
// cookbook behind it; 0 means none was found.
int ActiveFormHelpContext() {
  if (const int own = controls::HelpContextOf(QApplication::focusWidget()); own > 0) return own;
  if (const int own = controls::HelpContextOf(QApplication::activeWindow()); own > 0) return own;
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  return active != nullptr ? controls::HelpContextOf(active->widget()) : 0;
}

}  // namespace kb::shell
