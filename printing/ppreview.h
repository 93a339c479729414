#pragma once
// The print preview: shows the recorded pages of a job before it goes to the printer, as many
// at once as the paper type puts on one sheet (one page, two booklet pages side by side, two
// or three cards one under the other), fitted into the window or at full size. The engine
// shows it modally from its destructor and prints when it closes with Print (modal result 1).
#include <QDialog>
#include <QWidget>
#include <functional>

#include "printing/previewlayout.h"
#include "printing/printhost.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kb::printing {

class TXPrinter;
class TPrintPreviewWindow;

// One white page box; its paint draws a recorded page.
class PreviewPageBox : public QWidget {
 public:
  PreviewPageBox(TPrintPreviewWindow& window, int box, QWidget* parent);
  int BoxNumber() const { return box_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPrintPreviewWindow& window_;
  int box_;
};

class TPrintPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  enum Result { mrPrint = 1, mrClose = 2 };

  TPrintPreviewWindow(QWidget* owner, TXPrinter& engine);

  bool Creating = true;
  bool Zoomed = false;
  int PreviewPages = 0;
  int PagesPerView = 1;
  int FirstPage = 1;
  TXPrinter& Engine;
  int ExtraWidth = 0;
  int ExtraHeight = 0;
  int FullWidth = 0;
  int FullHeight = 0;
  int BoxWidth = 0;
  int BoxHeight = 0;
  int SheetRows = 1;
  int SheetColumns = 1;

  QWidget* SpeedPanel;
  QPushButton* bbNextPage;
  QPushButton* bbPreviousPage;
  QPushButton* bbZoom;
  QPushButton* bbPrint;
  QPushButton* bbClose;
  QScrollArea* ViewBox;
  QWidget* ViewContent;
  PreviewPageBox* Page1;
  PreviewPageBox* Page2;
  PreviewPageBox* Page3;
  QFrame* HSpacingPanel;
  QFrame* VSpacingPanel;
  QWidget* StatusPanel;
  QLabel* PageLb;
  QLabel* PaperTypeLb;

  void FormCreate();
  void FormActivate();
  void FormResize();
  void bbNextPageClick();
  void bbPreviousPageClick();
  void bbZoomClick();
  void bbCloseClick();
  void Page1Paint(PreviewPageBox& box);

  void reject() override { bbCloseClick(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateButtons();
  void UpdatePageLabel();
  void LayOut();
  bool activated_ = false;
};

// The preview and the recipe-window repaint as the program offers them to the engine: the
// preview opens over `mainWindow`.
class PreviewWindowHost : public PrintHost {
 public:
  explicit PreviewWindowHost(QWidget* mainWindow) : mainWindow_(mainWindow) {}
  int ShowPreview(TXPrinter& engine) override;
  void RepaintRecipeWindows() override {
    if (repaintRecipeWindows) repaintRecipeWindows();
  }
  std::function<void()> repaintRecipeWindows;

 private:
  QWidget* mainWindow_;
};

}  // namespace kb::printing
