/*
 * Turns paper type, page size and window size into numbers for the preview: pages per view, label
 * text, button states and the places of up to three page boxes. LayOutPreview first works out a
 * page at full size in screen pixels, then shrinks it to the window unless zoomed, and last places
 * the boxes, each from the one before. Nothing is kept between calls, so a resize or a zoom needs
 * a fresh call.
 */
#include "previewlayout.h"

#include <algorithm>
#include <cmath>

#include "printing/papertypes.h"
#include "printing/xprinter.h"

namespace kb::printing {
namespace {

constexpr int kBoxGap = 3;
constexpr int kFullSizeGrowth = 10;

}  // namespace

int PreviewPagesPerView(int paperType) {
  if (paperType == kHalfPageBooklets) return 2;
  return std::max<int>(1, PaperTypeEntry(paperType).cardsPerSheet);
}

std::string PreviewPageLabel(int firstPage, int pagesPerView, int previewPages) {
  // The last view may be partly filled: first page 3 with two pages per view and 3 recorded gives
  // "Page 3 of 3".
  const int last = std::min(firstPage + pagesPerView - 1, previewPages);
  std::string numbers;
  for (int page = firstPage; page <= last; ++page) {
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(page);
  }
  return (last > firstPage ? "Pages " : "Page ") + numbers + " of " + std::to_string(previewPages);
}

bool PreviewPreviousEnabled(int firstPage) { return firstPage > 1; }

bool PreviewNextEnabled(int firstPage, int pagesPerView, int previewPages) {
  return previewPages >= firstPage + pagesPerView;
}

PreviewLayout LayOutPreview(const PreviewLayoutInput& in) {
  PreviewLayout out;
  const PaperType& type = PaperTypeEntry(in.paperType);
  out.sheetRows = std::max<int>(1, type.cardsPerSheet);
  out.sheetColumns = in.paperType == kHalfPageBooklets ? 2 : 1;

  // A paper type without a size of its own takes the engine's page, converted from target units to
  // inches.
  const double heightInches =
      type.height > 0 ? type.height : static_cast<double>(in.enginePageHeight) / std::max(1, in.engineDpiY);
  const double widthInches =
      type.width > 0 ? type.width : static_cast<double>(in.enginePageWidth) / std::max(1, in.engineDpiX);
  int h = static_cast<int>(std::trunc(in.screenDpiY * heightInches * kScreenFactor)) + kFullSizeGrowth;
  int w = static_cast<int>(std::trunc(in.screenDpiX * widthInches * kScreenFactor)) + kFullSizeGrowth;
  out.fullWidth = w;
  out.fullHeight = h;

  const int aw = in.areaWidth - 2 * in.vSpacingWidth;
  const int ah = in.areaHeight - 2 * in.hSpacingHeight;
  const int rows = out.sheetRows;
  const int columns = out.sheetColumns;
  if (!in.zoomed) {
    // One factor serves both directions, so the page keeps its proportions. A 780 by 580 area with
    // one 826 by 1066 box gives about 0.944 and 0.544; the smaller wins and the width becomes 449.
    const double fx = static_cast<double>(aw) / (columns * w + kBoxGap * (columns - 1));
    const double fy = static_cast<double>(ah) / (rows * h + kBoxGap * (rows - 1));
    // Shrunk to fit, never enlarged; never to nothing.
    const double f = std::clamp(std::min(fx, fy), 0.01, 1.0);
    w = std::max(1, static_cast<int>(std::trunc(f * w)));
    h = std::max(1, static_cast<int>(std::trunc(f * h)));
  }
  out.boxWidth = w;
  out.boxHeight = h;

  BoxPlace& first = out.boxes[0];
  BoxPlace& second = out.boxes[1];
  BoxPlace& third = out.boxes[2];
  // Centred when there is room, otherwise starting at the margin, so the first box never gets a
  // negative place.
  first.top = std::max(in.hSpacingHeight, (ah - rows * h - kBoxGap * (rows - 1)) / 2);
  second.top = rows > 1 ? first.top + h + kBoxGap : first.top;
  third.top = rows > 2 ? second.top + h + kBoxGap : first.top;
  first.left = std::max(in.vSpacingWidth, (aw - columns * w - kBoxGap * (columns - 1)) / 2);
  second.left = columns > 1 ? first.left + w + kBoxGap : first.left;
  third.left = columns > 2 ? second.left + w + kBoxGap : second.left;

  if (in.zoomed) {
    const int bottom = std::max({first.top, second.top, third.top}) + h + 1;
    const int right = std::max({first.left, second.left, third.left}) + w + 1;
    out.hSpacing = {1, bottom};
    out.vSpacing = {right, 1};
  } else {
    out.hSpacing = {1, 1};
    out.vSpacing = {1, 1};
  }
  out.scrollStepX = std::max(1, aw / 8);
  out.scrollStepY = std::max(1, ah / 8);
  return out;
}

int32_t PreviewContentInset(int32_t engineDpiX, int screenDpiX) {
  // Adding 0.5 before truncating rounds to the nearest unit: 600 against 96 dpi gives 18.75, hence
  // 19.
  return static_cast<int32_t>(std::trunc(3.0 * engineDpiX / std::max(1, screenDpiX) + 0.5));
}

}  // namespace kb::printing
