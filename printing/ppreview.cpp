/*
 * Shows the engine's pages in a modal window, up to three at a time, with paging, zoom and a
 * choice to print. FormCreate reads the page count and paper type from the engine, FormActivate
 * measures the window once it is shown, and LayOut then places the page boxes on opening, on later
 * resizes and on each zoom. Each box passes its paint event to Page1Paint, which has the engine
 * replay one page into it. The engine is held by reference and must outlive the window.
 */
#include "ppreview.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qtext.h"
#include "printing/papertypes.h"
#include "printing/qtcanvas.h"
#include "printing/xprinter.h"

namespace kb::printing {
namespace {

constexpr int kSpacerSize = 10;
const QColor kWorkspaceColour(128, 128, 128);

}  // namespace

PreviewPageBox::PreviewPageBox(TPrintPreviewWindow& window, int box, QWidget* parent)
    : QWidget(parent), window_(window), box_(box) {
  // Page1Paint fills the whole box with white itself, so no background is needed.
  setAutoFillBackground(false);
}

void PreviewPageBox::paintEvent(QPaintEvent*) { window_.Page1Paint(*this); }

TPrintPreviewWindow::TPrintPreviewWindow(QWidget* owner, TXPrinter& engine) : QDialog(owner), Engine(engine) {
  setWindowTitle(QStringLiteral("Print Preview"));
  // Gives the window a title but no system close button; it is left through the buttons below or
  // with Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(QtFontFor({"Arial", 8, 0, 0}));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  SpeedPanel = new QWidget(this);
  auto* speed = new QHBoxLayout(SpeedPanel);
  bbNextPage = new QPushButton(QStringLiteral("&Next"), SpeedPanel);
  bbPreviousPage = new QPushButton(QStringLiteral("P&revious"), SpeedPanel);
  bbZoom = new QPushButton(QStringLiteral("&Zoom In"), SpeedPanel);
  bbPrint = new QPushButton(QStringLiteral("&Print"), SpeedPanel);
  bbClose = new QPushButton(QStringLiteral("C&lose"), SpeedPanel);
  for (QPushButton* button : {bbNextPage, bbPreviousPage, bbZoom, bbPrint, bbClose}) {
    // Buttons in a dialog are auto-default at first, and Enter could then press one of them, Print
    // included.
    button->setAutoDefault(false);
    speed->addWidget(button);
  }
  speed->addStretch();
  layout->addWidget(SpeedPanel);

  ViewBox = new QScrollArea(this);
  // LayOut sets the size of ViewContent, so the scroll area must leave it alone.
  ViewBox->setWidgetResizable(false);
  ViewContent = new QWidget;
  QPalette workspace = ViewContent->palette();
  workspace.setColor(QPalette::Window, kWorkspaceColour);
  ViewContent->setPalette(workspace);
  ViewContent->setAutoFillBackground(true);
  Page1 = new PreviewPageBox(*this, 1, ViewContent);
  Page2 = new PreviewPageBox(*this, 2, ViewContent);
  Page3 = new PreviewPageBox(*this, 3, ViewContent);
  HSpacingPanel = new QFrame(ViewContent);
  VSpacingPanel = new QFrame(ViewContent);
  for (QFrame* spacer : {HSpacingPanel, VSpacingPanel}) {
    spacer->setFrameShape(QFrame::NoFrame);
    spacer->setPalette(workspace);
    spacer->setAutoFillBackground(true);
  }
  // LayOut feeds the height of one spacer and the width of the other into the layout, so both need
  // a size before it first runs.
  HSpacingPanel->resize(kSpacerSize, kSpacerSize);
  VSpacingPanel->resize(kSpacerSize, kSpacerSize);
  ViewBox->setWidget(ViewContent);
  layout->addWidget(ViewBox, 1);

  StatusPanel = new QWidget(this);
  auto* status = new QHBoxLayout(StatusPanel);
  PageLb = new QLabel(StatusPanel);
  PaperTypeLb = new QLabel(StatusPanel);
  status->addWidget(PageLb);
  status->addStretch();
  status->addWidget(PaperTypeLb);
  layout->addWidget(StatusPanel);

  connect(bbNextPage, &QPushButton::clicked, this, [this] { bbNextPageClick(); });
  connect(bbPreviousPage, &QPushButton::clicked, this, [this] { bbPreviousPageClick(); });
  connect(bbZoom, &QPushButton::clicked, this, [this] { bbZoomClick(); });
  // The result code travels through exec to the caller of ShowPreview; nothing is printed here.
  connect(bbPrint, &QPushButton::clicked, this, [this] { done(mrPrint); });
  connect(bbClose, &QPushButton::clicked, this, [this] { bbCloseClick(); });

  FormCreate();
}

void TPrintPreviewWindow::FormCreate() {
  PreviewPages = Engine.PageCount;
  PagesPerView = PreviewPagesPerView(Engine.PaperTypeNumber());
  FirstPage = 1;
  PaperTypeLb->setText(platform::ToQString(PaperTypeEntry(Engine.PaperTypeNumber()).name));
  Page1->setVisible(true);
  Page2->setVisible(PagesPerView > 1);
  Page3->setVisible(PagesPerView > 2);

  // Over the main window's client area, less a scroll-bar arrow at the sides and a caption
  // height above and below.
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  if (QWidget* owner = parentWidget()) {
    // The dialog is a window of its own, so its place is given in screen coordinates. With a
    // client area 1000 wide and an arrow of 16, it starts 16 in and is 968 wide; neither side is
    // set below 200.
    const QRect client(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    setGeometry(client.left() + arrow, client.top() + caption, std::max(200, client.width() - 2 * arrow),
                std::max(200, client.height() - 2 * caption));
  } else {
    resize(800, 600);
  }
  Zoomed = false;
}

void TPrintPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Hiding and showing the window again must not repeat the first measurement.
  if (!activated_) {
    activated_ = true;
    FormActivate();
  }
}

void TPrintPreviewWindow::FormActivate() {
  UpdatePageLabel();
  UpdateButtons();
  Creating = false;
  // Keeps the difference between viewport and window, so LayOut can work out the viewing area from
  // the window size whatever scroll bars show at that moment. A window 968 wide with a viewport of
  // 964 gives -4. LayOut uses both values, so they are set before it is called.
  ExtraWidth = ViewBox->viewport()->width() - width();
  ExtraHeight = ViewBox->viewport()->height() - height();
  LayOut();
}

void TPrintPreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TPrintPreviewWindow::FormResize() {
  // A resize that comes before FormActivate has no measured ExtraWidth and ExtraHeight to work
  // with, so it is passed over.
  if (!Creating) LayOut();
}

void TPrintPreviewWindow::UpdatePageLabel() {
  PageLb->setText(QString::fromStdString(PreviewPageLabel(FirstPage, PagesPerView, PreviewPages)));
}

void TPrintPreviewWindow::UpdateButtons() {
  bbPreviousPage->setEnabled(PreviewPreviousEnabled(FirstPage));
  bbNextPage->setEnabled(PreviewNextEnabled(FirstPage, PagesPerView, PreviewPages));
}

void TPrintPreviewWindow::bbNextPageClick() {
  // Moves on by a whole view, from page 1 to page 4 with three boxes, and relies on UpdateButtons
  // to disable Next at the end. The box sizes stay as they are, so a repaint is enough.
  FirstPage += PagesPerView;
  UpdateButtons();
  UpdatePageLabel();
  for (PreviewPageBox* box : {Page1, Page2, Page3}) box->update();
}

void TPrintPreviewWindow::bbPreviousPageClick() {
  FirstPage = std::max(1, FirstPage - PagesPerView);
  UpdateButtons();
  UpdatePageLabel();
  for (PreviewPageBox* box : {Page1, Page2, Page3}) box->update();
}

void TPrintPreviewWindow::bbZoomClick() {
  Zoomed = !Zoomed;
  bbZoom->setText(Zoomed ? QStringLiteral("&Zoom out") : QStringLiteral("&Zoom in"));
  LayOut();
}

void TPrintPreviewWindow::bbCloseClick() { done(mrClose); }

void TPrintPreviewWindow::LayOut() {
  // Each new layout starts at the top left corner, whatever part was in view before.
  ViewBox->horizontalScrollBar()->setValue(0);
  ViewBox->verticalScrollBar()->setValue(0);

  PreviewLayoutInput in;
  in.paperType = Engine.PaperTypeNumber();
  in.enginePageWidth = Engine.PageWidth;
  in.enginePageHeight = Engine.PageHeight;
  in.engineDpiX = Engine.DpiX;
  in.engineDpiY = Engine.DpiY;
  in.screenDpiX = Page1->logicalDpiX();
  in.screenDpiY = Page1->logicalDpiY();
  in.areaWidth = width() + ExtraWidth;
  in.areaHeight = height() + ExtraHeight;
  in.hSpacingHeight = HSpacingPanel->height();
  in.vSpacingWidth = VSpacingPanel->width();
  in.zoomed = Zoomed;
  const PreviewLayout layout = LayOutPreview(in);

  SheetRows = layout.sheetRows;
  SheetColumns = layout.sheetColumns;
  FullWidth = layout.fullWidth;
  FullHeight = layout.fullHeight;
  BoxWidth = layout.boxWidth;
  BoxHeight = layout.boxHeight;
  PreviewPageBox* boxes[] = {Page1, Page2, Page3};
  for (int k = 0; k < 3; ++k)
    boxes[k]->setGeometry(layout.boxes[k].left, layout.boxes[k].top, BoxWidth, BoxHeight);
  HSpacingPanel->setGeometry(layout.hSpacing.left, layout.hSpacing.top, kSpacerSize, HSpacingPanel->height());
  VSpacingPanel->setGeometry(layout.vSpacing.left, layout.vSpacing.top, VSpacingPanel->width(), kSpacerSize);

  // At full size the scroll range reaches the farthest child; fitted, nothing scrolls.
  QSize extent = ViewBox->viewport()->size();
  if (Zoomed) {
    // isHidden is used because it tells only whether the child itself was hidden; isVisible would
    // also be false while the window is not yet shown. The 1 is added because right() and bottom()
    // give the last pixel inside: a box at 10, 816 wide, has right() 825 and needs 826.
    const QWidget* children[] = {Page1, Page2, Page3, HSpacingPanel, VSpacingPanel};
    for (const QWidget* child : children)
      if (!child->isHidden())
        extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
  }
  ViewContent->resize(extent);
  ViewBox->horizontalScrollBar()->setSingleStep(layout.scrollStepX);
  ViewBox->verticalScrollBar()->setSingleStep(layout.scrollStepY);
}

void TPrintPreviewWindow::Page1Paint(PreviewPageBox& box) {
  QPainter painter(&box);
  painter.fillRect(box.rect(), Qt::white);
  if (FullWidth > 0 && FullHeight > 0) {
    // The page drawn at full size, scaled into the box alike in both directions.
    const double scale = std::min(static_cast<double>(BoxWidth) / FullWidth, static_cast<double>(BoxHeight) / FullHeight);
    painter.save();
    // The window keeps drawing in full-size units, and the viewport maps them to box pixels. A
    // page of 816 by 1056 in a box of 408 by 600 takes the smaller scale, 0.5, and fills 408 by
    // 528.
    painter.setWindow(0, 0, FullWidth, FullHeight);
    painter.setViewport(0, 0, std::max(1, static_cast<int>(FullWidth * scale)),
                        std::max(1, static_cast<int>(FullHeight * scale)));
    const int k = box.BoxNumber();
    const int32_t m = PreviewContentInset(Engine.DpiX, box.logicalDpiX());
    // Recorded places include the card's place on the sheet, while each box shows one card. The
    // shifts take that place off again: in box 3 of a sheet with three rows, dy also loses two
    // card heights.
    int32_t dx = m - Engine.CardOffsetX;
    int32_t dy = m - Engine.CardOffsetY;
    if (k == 3 && SheetColumns > 2) dx -= 2 * Engine.CardWidth;
    if (k == 2 && SheetRows > 1) dy -= Engine.CardHeight;
    if (k == 3 && SheetRows > 2) dy -= 2 * Engine.CardHeight;
    QtCanvas canvas(&box, &painter);
    // Boxes count from 1, so with FirstPage at 4 box 3 shows page 6.
    Engine.ReplayPage(&canvas, FirstPage + k - 1, dx, dy);
    // Ends the page mapping, so the frame below is drawn in box pixels and keeps its thickness at
    // any zoom.
    painter.restore();
  }
  const QRect r = box.rect();
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(1, 1, -1, -1));
  // These two narrow rectangles thicken the bottom and right edges.
  painter.drawRect(QRect(QPoint(r.left(), r.bottom() - 2), QPoint(r.right(), r.bottom() - 1)));
  painter.drawRect(QRect(QPoint(r.right() - 2, r.top()), QPoint(r.right() - 1, r.bottom())));
}

// Blocks until the window closes and returns its result: mrPrint, mrClose, or the QDialog rejected
// code after Escape.
int PreviewWindowHost::ShowPreview(TXPrinter& engine) {
  TPrintPreviewWindow window(mainWindow_, engine);
  return window.exec();
}

}  // namespace kb::printing
