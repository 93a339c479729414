#pragma once
// DrawTabbedText: one line of text cut at its TAB characters into columns at pixel tab stops.
// A stop s >= 0 starts a left-aligned column at x + s; s < 0 ends a right-aligned column at
// x + |s|. Each segment is clipped to its own cell. TabbedCells is the layout alone.
#include <QRect>
#include <QString>
#include <functional>
#include <span>
#include <vector>

class QPainter;

namespace kb::controls {

struct TabbedCell {
  QString text;
  int textX = 0;  // where the segment's text starts; it may begin left of the clip
  QRect clip;     // the segment is drawn only inside this cell
};

// The cells of `text` drawn at (x, y) with rows `height` high; `width` measures a segment.
std::vector<TabbedCell> TabbedCells(int x, int y, int height, const QString& text, std::span<const int> stops,
                                    const std::function<int(const QString&)>& width);

// Draws `text` through TabbedCells with the canvas's font and pen.
void DrawTabbedText(QPainter& canvas, int x, int y, const QString& text, std::span<const int> stops);

}  // namespace kb::controls
