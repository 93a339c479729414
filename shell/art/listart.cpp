// The list pictures, drawn without smoothing so that the magenta background stays exact.
#include "listart.h"

#include <QPainter>
#include <functional>

namespace kb::shell::art {
namespace {

// LoadListBitmap masks out exactly this colour, so the two values must agree, and a picture that
// used it for a shape would get a hole there.
const QColor kMagenta(0xFF, 0x00, 0xFF);
const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(0xFF, 0xFF, 0xF8);
const QColor kFolder(0xF0, 0xC8, 0x40);
const QColor kFolderDark(0xA0, 0x78, 0x10);
const QColor kCopper(0xB8, 0x64, 0x2C);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kTomato(0xC8, 0x32, 0x28);
const QColor kLeaf(0x3C, 0x8C, 0x3C);
const QColor kGrey(0x90, 0x90, 0x90);
const QColor kSky(0x70, 0xB0, 0xE0);

// Fills the ground first, then hands `draw` a painter with an ink pen and no brush. Smoothing must
// stay off: blended edge pixels would no longer equal the mask colour and would show as a pink
// fringe.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& draw) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kInk);
  draw(p);
  return image;
}

// With a 1 pixel pen drawRect covers one pixel more than the width and height it is given, hence
// the - 1. A card at (3, 0) of 10 x 16 fills x 3 to 12 and y 0 to 15.
void Card(QPainter& p, int left, int top, int width, int height) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawRect(left, top, width - 1, height - 1);
}

// Both ends belong to the line. A top of 6 with four lines at step 2 gives y 6, 8, 10 and 12.
void Rules(QPainter& p, int left, int right, int top, int count, int step, const QColor& colour) {
  p.setPen(colour);
  for (int i = 0; i < count; ++i) p.drawLine(left, top + i * step, right, top + i * step);
}

// The tab is drawn first and overlaps the body by a row, so the body's upper edge closes it off.
void ClosedFolder(QPainter& p, const QColor& fill, const QColor& edge) {
  p.setPen(edge);
  p.setBrush(fill);
  p.drawRect(1, 2, 5, 2);
  p.drawRect(1, 3, 13, 9);
}

}  // namespace

// Draws the whole set anew on each call. The names become file names, and LoadListBitmap looks
// pictures up by them.
std::vector<NamedBitmap> ListBitmaps() {
  return {
      {"BSM_CBK", Draw(16, 16,
                       [](QPainter& p) {
                         p.setBrush(kCopper);
                         p.drawRect(2, 1, 11, 13);
                         p.setPen(kPaper);
                         p.drawLine(4, 2, 4, 13);
                         p.fillRect(6, 4, 5, 3, kPaper);
                         p.setPen(kInk);
                         p.drawLine(3, 14, 13, 14);
                       })},
      {"BSM_OPCBK", Draw(16, 16,
                         [](QPainter& p) {
                           // An open cookbook: two pages spread on its cover.
                           p.setBrush(kCopper);
                           p.drawRect(0, 3, 15, 11);
                           // fillRect takes the size literally, unlike drawRect: the pages fill x
                           // 1 to 6 and 8 to 13, leaving column 7 for the fold.
                           p.fillRect(1, 4, 6, 8, kPaper);
                           p.fillRect(8, 4, 6, 8, kPaper);
                           p.setPen(kInk);
                           p.drawLine(7, 3, 7, 13);
                         })},
      {"BSM_MEALPLAN", Draw(16, 16,
                            [](QPainter& p) {
                              Card(p, 1, 2, 14, 13);
                              p.fillRect(2, 3, 12, 3, kTomato);
                              p.setPen(kInk);
                              // The columns stand at x 4, 7, 10 and 13 and the rows at y 9 and 12,
                              // inside the card's border.
                              for (int x = 4; x < 14; x += 3) p.drawLine(x, 7, x, 13);
                              for (int y = 9; y < 14; y += 3) p.drawLine(2, y, 13, y);
                            })},
      {"BSM_MENU", Draw(16, 16,
                        [](QPainter& p) {
                          Card(p, 3, 0, 10, 16);
                          p.fillRect(5, 2, 6, 2, kTeal);
                          Rules(p, 5, 10, 6, 4, 2, kGrey);
                        })},
      {"BSM_SL", Draw(16, 16,
                      [](QPainter& p) {
                        Card(p, 2, 0, 12, 16);
                        p.setPen(kLeaf);
                        // The ticks start at y 3, 7 and 11, the same rows as the three rules drawn
                        // after them, so both steps of 4 have to change together.
                        for (int y = 3; y < 14; y += 4) {
                          p.drawLine(4, y, 5, y + 1);
                          p.drawLine(5, y + 1, 7, y - 1);
                        }
                        Rules(p, 8, 11, 3, 3, 4, kGrey);
                      })},
      {"BSM_OTHERS", Draw(16, 16,
                          [](QPainter& p) {
                            Card(p, 3, 1, 10, 14);
                            Rules(p, 5, 10, 4, 4, 2, kGrey);
                          })},
      {"B1", Draw(16, 14,
                  [](QPainter& p) {
                    ClosedFolder(p, kFolder, kFolderDark);
                    p.fillRect(3, 1, 8, 6, kPaper);
                    p.setPen(kFolderDark);
                    p.setBrush(kFolder.lighter(115));
                    // The flap comes last and covers the lower part of folder and sheet, so the
                    // sheet seems to stick out of the open folder.
                    const QPoint flap[] = {{0, 12}, {3, 6}, {15, 6}, {13, 12}};
                    p.drawPolygon(flap, 4);
                  })},
      {"B2", Draw(16, 14, [](QPainter& p) { ClosedFolder(p, kPaper, kGrey); })},
      {"B3", Draw(16, 14,
                  [](QPainter& p) {
                    ClosedFolder(p, kFolder, kFolderDark);
                    p.setPen(kFolderDark);
                    p.drawLine(2, 5, 13, 5);
                  })},
      {"B4", Draw(16, 14,
                  [](QPainter& p) {
                    Card(p, 1, 1, 14, 12);
                    p.fillRect(2, 2, 12, 2, kCopper);
                    Rules(p, 3, 12, 6, 3, 2, kGrey);
                  })},
      {"B5", Draw(16, 14,
                  [](QPainter& p) {
                    Card(p, 1, 1, 14, 12);
                    p.fillRect(3, 3, 6, 5, kSky);
                    // These two rows paint over the foot of the sky, which reaches from y 3 to 7.
                    p.fillRect(3, 6, 6, 2, kLeaf);
                    Rules(p, 10, 12, 4, 4, 2, kGrey);
                  })},
      {"B8", Draw(16, 14,
                  [](QPainter& p) {
                    Card(p, 1, 2, 14, 11);
                    Rules(p, 3, 12, 7, 3, 2, kGrey);
                    p.setPen(kTeal);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(6, 0, 4, 4);
                    // The outline covers x 6 to 10 and y 0 to 4, so this 3 x 3 block fills its
                    // inside exactly.
                    p.fillRect(7, 1, 3, 3, kTeal);
                  })},
  };
}

}  // namespace kb::shell::art
