#pragma once
// The small pictures the lists of the program draw beside their items: the file dialog's kind
// pictures (16 x 16) and the cookbook window's category and recipe pictures (16 x 14). Their
// background is magenta (FF00FF), which the lists draw as transparent.
#include <QImage>
#include <vector>

namespace kb::shell::art {

struct NamedBitmap {
  const char* name;  // the resource name: "BSM_CBK", "B1", ...
  QImage image;
};

std::vector<NamedBitmap> ListBitmaps();

}  // namespace kb::shell::art
