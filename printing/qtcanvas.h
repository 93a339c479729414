#pragma once
// The print engine's canvas over a QPainter: a printer, a PDF file, a preview page box, the
// recipe window's full view. Measures with the fonts of its paint device, draws through the
// painter while it is active (nothing shows otherwise). Windows places text by the top-left
// corner of its cell and Qt by the baseline: the conversion happens here, once.
#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include "printing/device.h"

namespace kb::printing {

// The Qt font for a Windows face: Arial, Times New Roman and Courier (New) come from the
// metric-compatible Liberation faces, so widths and line breaks come out as the original's.
QFont QtFontFor(const FontSpec& font);
QColor QtColourFor(int32_t colour);

class QtCanvas : public Surface {
 public:
  // `identity` tells the page cache which window this is (the canvas object itself when none).
  QtCanvas(QPaintDevice* device, QPainter* painter, const void* identity = nullptr);

  void SetPainter(QPainter* painter) { painter_ = painter; }
  // Gives a painter that has just begun the font and colour last set.
  void ApplyFont() { SetFont(current_); }
  QPainter* Painter() const { return painter_; }

  int32_t DpiX() const override;
  int32_t DpiY() const override;
  int32_t PageWidth() const override;
  int32_t PageHeight() const override;
  TextSize TextExtent(const FontSpec& font, std::string_view text) override;

  void SetFont(const FontSpec& font) override;
  void Text(int32_t x, int32_t y, std::string_view text) override;
  void ClippedText(const Rect32& clip, int32_t x, int32_t y, std::string_view text) override;
  void Frame(const Rect32& rect, int32_t colour) override;
  void Picture(const Rect32& dest, const DibPicture& picture, int32_t sourceWidth, int32_t sourceHeight) override;
  void NewPage() override;
  Rect32 VisibleBand() const override;
  const void* Identity() const override { return identity_ != nullptr ? identity_ : this; }

 private:
  bool Drawing() const { return painter_ != nullptr && painter_->isActive(); }
  // The Qt font of `font`, kept for the last face asked for.
  const QFont& Font(const FontSpec& font);
  void DrawTextAt(int32_t x, int32_t y, std::string_view text);

  QPaintDevice* device_;
  QPainter* painter_;
  const void* identity_;
  FontSpec current_;
  FontSpec cachedSpec_;
  QFont cachedFont_;
  bool cached_ = false;
};

}  // namespace kb::printing
