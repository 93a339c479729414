/*
 * Lays out a tabbed line as clipped cells and paints them. TabbedCells only calculates, measuring
 * through the caller's width function; DrawTabbedText supplies the canvas's font metrics and draws
 * each resulting cell.
 */
#include "tabbedtext.h"

#include <QPainter>
#include <cstdlib>

namespace kb::controls {

std::vector<TabbedCell> TabbedCells(int x, int y, int height, const QString& text, std::span<const int> stops,
                                    const std::function<int(const QString&)>& width) {
  const QStringList segments = text.split(QLatin1Char('\t'));
  std::vector<TabbedCell> cells;
  auto addCell = [&](const QString& segment, int textX, int left, int right) {
    cells.push_back({segment, textX, QRect(left, y, right - left, height)});
  };
  // Without stops the text stays in one cell, TAB characters included.
  if (stops.empty()) {
    addCell(text, x, x, x + width(text));
    return cells;
  }
  const auto stopCount = static_cast<qsizetype>(stops.size());
  qsizetype segment = 0;
  qsizetype stop = 0;
  int previousRight = x;
  // A left-aligned first stop belongs to the text after the first TAB, so the leading segment
  // starts at x. A negative first stop takes the leading segment itself.
  if (stops[0] >= 0) {
    previousRight = x + width(segments[0]);
    addCell(segments[0], x, x, previousRight);
    segment = 1;
  }
  for (; segment < segments.size(); ++segment, ++stop) {
    const QString& piece = segments[segment];
    const int pieceWidth = width(piece);
    // The first segment beyond the last stop follows the previous cell directly; later ones are
    // dropped.
    if (stop >= stopCount) {
      addCell(piece, previousRight, previousRight, previousRight + pieceWidth);
      break;
    }
    int left, right, textX;
    if (stops[stop] >= 0) {
      left = textX = x + stops[stop];
      right = left + pieceWidth;
      // With x = 0, stops 50 and 80 and a piece 40 wide, right is cut from 90 to 80.
      if (stop + 1 < stopCount && x + std::abs(stops[stop + 1]) < right) right = x + std::abs(stops[stop + 1]);
    } else {
      right = x + std::abs(stops[stop]);
      left = textX = right - pieceWidth;
      // Only the clip moves, not textX: for stops 50 and -80, a piece 40 wide starts at 40 but
      // shows from 50.
      if (stop > 0 && x + std::abs(stops[stop - 1]) > left)
        left = x + std::abs(stops[stop - 1]);
      else if (left < x)
        left = x;
    }
    addCell(piece, textX, left, right);
    previousRight = right;
  }
  return cells;
}

void DrawTabbedText(QPainter& canvas, int x, int y, const QString& text, std::span<const int> stops) {
  const QFontMetrics metrics = canvas.fontMetrics();
  const auto cells = TabbedCells(x, y, metrics.height(), text, stops,
                                 [&](const QString& piece) { return metrics.horizontalAdvance(piece); });
  for (const TabbedCell& cell : cells) {
    canvas.save();
    canvas.setClipRect(cell.clip, Qt::IntersectClip);
    canvas.drawText(cell.textX, y + metrics.ascent(), cell.text);
    canvas.restore();
  }
}

}  // namespace kb::controls
