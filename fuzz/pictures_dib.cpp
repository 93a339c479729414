// A picture as it comes from the clipboard (one DIB block) or from a .BMP file: taken as a
// recipe's picture and made into an image for drawing.
#include <QImage>
#include <span>

#include "engine/picture.h"
#include "engine/recipe.h"
#include "fuzz/fuzzsupport.h"
#include "platform/qt/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::engine::Recipe record;
  if (kb::engine::PictureFromClipboard(record, std::span<const uint8_t>(data, size)) == 0)
    kb::platform::DibToImage(record.pictureInfo, record.pictureBits);
  const auto path = kb::fuzz::WriteInput("FUZZ.BMP", data, size);
  kb::engine::Recipe fromFile;
  if (kb::engine::LoadPicture(path.string(), 0, 0, fromFile, nullptr) == 0)
    kb::platform::DibToImage(fromFile.pictureInfo, fromFile.pictureBits);
  return 0;
}
