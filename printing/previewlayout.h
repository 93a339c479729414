#pragma once
// The decisions of the print preview window, apart from its widgets: how many pages a view
// shows, what the page label says, which buttons work, and where the page boxes go.
#include <array>
#include <cstdint>
#include <string>

namespace kb::printing {

// Pages shown at once: the paper type's cards per sheet, two booklet pages side by side.
int PreviewPagesPerView(int paperType);

// "Page 3 of 7", "Pages 1, 2 of 3".
std::string PreviewPageLabel(int firstPage, int pagesPerView, int previewPages);
bool PreviewPreviousEnabled(int firstPage);
bool PreviewNextEnabled(int firstPage, int pagesPerView, int previewPages);

struct PreviewLayoutInput {
  int paperType = 1;
  int32_t enginePageWidth = 0;  // target units
  int32_t enginePageHeight = 0;
  int32_t engineDpiX = 1;
  int32_t engineDpiY = 1;
  int screenDpiX = 96;
  int screenDpiY = 96;
  int areaWidth = 0;  // the window's size plus the extra of the scroll box
  int areaHeight = 0;
  int hSpacingHeight = 10;  // the horizontal spacer's height: the margin above and below
  int vSpacingWidth = 10;   // the vertical spacer's width: the margin left and right
  bool zoomed = false;
};

struct BoxPlace {
  int left = 0;
  int top = 0;
};

struct PreviewLayout {
  int sheetRows = 1;
  int sheetColumns = 1;
  int fullWidth = 0;  // a page box at full size, screen pixels
  int fullHeight = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  std::array<BoxPlace, 3> boxes{};
  BoxPlace hSpacing;  // where the spacers go: past the boxes when zoomed, at 1 otherwise
  BoxPlace vSpacing;
  int scrollStepX = 0;
  int scrollStepY = 0;
};

PreviewLayout LayOutPreview(const PreviewLayoutInput& in);

// Three screen pixels in the engine's units: how far inside its box a page's content starts.
int32_t PreviewContentInset(int32_t engineDpiX, int screenDpiX);

}  // namespace kb::printing
