/*
 * Lays out one recipe on the print engine by walking the slots of the current design in order. For
 * each slot it sets the font, works out the column where the value starts and passes the item to a
 * routine for text, categories, a text block, a picture or the ingredients. The routines share the
 * position on the line, the size of the last picture and the place reached in the directions, so
 * slot order matters: an ingredient list can stand beside the picture before it and take
 * directions lines from the slot after it, and the directions item then prints what is left.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/amount.h"
#include "base/bytes.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "printing/scalepic.h"

namespace kb::printing {
namespace {

using engine::IngredientLine;
using engine::Recipe;

// Amounts are limited twice: scaling keeps at most 999999, while the printed text stops at 99999.
constexpr double kMaxAmountShown = 99999;
constexpr double kMaxScaledAmount = 999999;
constexpr size_t kMaxAmountText = 80;
constexpr size_t kConditionTextLength = 78;
constexpr size_t kMaxBlockLabel = 80;
// Ends the scan of a line even when the character widths never add up to the column, for instance
// when they are measured as zero.
constexpr size_t kMaxBlockLine = 1022;
constexpr size_t kMaxAbbreviation = 12;

// NaN becomes 0 and large values are clamped, because converting a double outside the int32_t
// range is undefined. The fraction is dropped toward zero.
int32_t Trunc(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Holds letters and none of them is lower case.
bool AllUpperCase(std::string_view s) {
  // Without a letter the answer stays false: "TB." passes, "Tb" and "12" do not. Accented letters
  // count neither way.
  bool letter = false;
  for (char c : s) {
    if (c >= 'a' && c <= 'z') return false;
    if (c >= 'A' && c <= 'Z') letter = true;
  }
  return letter;
}

std::string Upper(std::string text) {
  UpperPChar(text);
  return text;
}

// One LayoutRecipe call: the engine, the recipe with its lines as printed, the design and the
// working state its item routines share.
class RecipeLayout {
 public:
  // The lines are copied so that scaling leaves the recipe itself alone, whereas the design is a
  // reference and receives the computed value columns. With servings of 0 or less the amounts stay
  // as stored.
  RecipeLayout(TXPrinter& printer, const Recipe& recipe, int16_t servings)
      : p_(printer), recipe_(recipe), design_(CurrentDesign()), lines_(recipe.lines) {
    servings_ = recipe.info.servings;
    if (servings > 0) ScaleLines(servings);
  }

  void Run() {
    const int ingredientsSlot = FindTemplateItem(tkIngredients);
    if (ingredientsSlot > 0) {
      // The columns are measured before the first slot and in the ingredients' own font, since
      // text widths depend on it.
      ApplyItemFont(ingredientsSlot);
      MeasureIngredientColumns();
    }
    // This replaces whatever page-number choice the caller made on the engine.
    p_.SetPageNumbers(engine::Settings().printPageNumbers);
    lineX_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
    directionsPos_ = 0;
    for (int slot = 1; slot <= kDesignSlots; ++slot)
      if (!p_.Cancelled()) LayoutTemplateItem(slot);
  }

 private:
  TemplateItem& Item(int slot) { return design_.Item(slot); }
  // Design measures are thousandths of an inch: 500 at 300 dots per inch gives 150 units.
  int32_t ToUnits(double thousandths) const { return Trunc(thousandths / 1000 * p_.DpiX); }
  int32_t W() const { return p_.PrintableWidth; }
  std::string_view Directions() const {
    const std::string_view all = recipe_.directions;
    // The test keeps substr from throwing when the position lies past the end.
    return directionsPos_ < all.size() ? all.substr(directionsPos_) : std::string_view();
  }

  void ScaleLines(int16_t servings) {
    // A stored count of 0 would divide by zero, so it is taken as 1. Going from 4 servings to 6
    // gives the factor 1.5.
    const int stored = std::max<int>(1, servings_);
    const bool abbreviate = engine::Settings().useAbbrev;
    for (IngredientLine& line : lines_) {
      int index = 0;
      engine::RescaleToBestUnit(abbreviate, static_cast<double>(servings) / stored, line.measure, line.amount, index);
      if (line.amount > kMaxScaledAmount) line.amount = kMaxScaledAmount;
    }
    // Set last, because the factor needs the stored count; from here on a servings item prints the
    // new one.
    servings_ = servings;
  }

  // Starts from the base font and replaces only what the item specifies, so an empty name, a size
  // of 0, the automatic colour or a style of 0 keeps the base value.
  void ApplyItemFont(int slot) {
    const TemplateItem& item = Item(slot);
    if (item.kind == tkPicture) {
      p_.UseBaseFont();
      return;
    }
    FontSpec font = p_.BaseFont;
    if (!item.fontName.empty()) font.name = item.fontName;
    if (item.fontSize != 0) font.size = static_cast<int16_t>(std::min<int>(item.fontSize, INT16_MAX));
    if (item.colour != kAutomaticColour) font.colour = item.colour;
    // The change is added to the size, so 10 with a change of -2 gives 8; a sum below zero is
    // turned positive.
    font.size = static_cast<int16_t>(std::min(std::abs(font.size + item.sizeChange), static_cast<int>(INT16_MAX)));
    if (item.style != 0) font.style = item.style & (fsBold | fsItalic | fsUnderline);
    p_.SetFont(font);
    p_.ResetBaseFont();
  }

  // Answers true when a new page was begun, which callers use to repeat a label or to forget
  // positions on the old page. The item's font is set again so the text continues in it; slot 0
  // skips that.
  bool CheckPageBreak(int slot) {
    if (p_.Cancelled() || p_.LinesLeft() >= 2) return false;
    p_.NewPage();
    if (slot > 0) ApplyItemFont(slot);
    return true;
  }

  // Serves both as the printed value and as the test for an item's condition, where only emptiness
  // counts. The "*" and the shortened notes and directions are there for that test; other routines
  // print those items.
  std::string ItemValueText(int kind) const {
    switch (kind) {
      case tkRecipeName:
        return recipe_.title;
      case tkRecipeBy:
        return recipe_.info.author;
      case tkServings:
        return LongToStr(servings_);
      case tkPreparationTime: {
        // A time of 0 gives no text, so items conditional on it disappear.
        if (recipe_.info.preparationTime == 0) return {};
        std::string text = LongToStr(recipe_.info.preparationTime);
        NormalizeTime(text);
        return text;
      }
      case tkCategories:
        return recipe_.categoryIds[0] != 0 ? "*" : "";
      case tkIngredients:
        return "*";
      case tkSuggestedWine:
        return recipe_.info.wine;
      case tkServingIdeas:
        return recipe_.info.servingIdeas;
      case tkNotes:
        return CutTo(recipe_.notes, kConditionTextLength);
      case tkDirections:
        return CutTo(recipe_.directions, kConditionTextLength);
      default:
        return {};
    }
  }

  // Spacing: the first advance with the preceding line height, the rest with the item's own.
  void SpaceBefore(uint16_t linesBefore, int32_t itemLineHeight) {
    // With linesBefore 3 this moves one line of the old height and two of the new. With 0 nothing
    // moves, but the new line height still takes effect.
    p_.AdvanceLines(linesBefore > 0 ? 1 : 0);
    p_.LineHeight = itemLineHeight;
    p_.AdvanceLines(std::max(0, linesBefore - 1));
  }

  void LayoutTemplateItem(int slot) {
    TemplateItem& item = Item(slot);
    const int32_t previousHeight = p_.LineHeight;
    ApplyItemFont(slot);
    const int32_t n = p_.LineHeight;
    // Setting the font changed the line height. The old one is put back because the first advance
    // of the item belongs to the line above.
    p_.LineHeight = previousHeight;

    const int32_t indent = ToUnits(item.indent);
    std::string label = item.text;
    // An item that starts a line begins at its indent; one with linesBefore 0 goes on behind the
    // previous value.
    if (item.linesBefore != 0) lineX_ = 0;
    if (item.labelPad > 0) label += p_.RepeatToWidth(item.labelPad * p_.EnWidth, " ");
    // An aligned item copies the column of another slot, which has to be an earlier one, as later
    // slots are not computed yet in this run.
    const int32_t column = item.alignWith == 0 ? p_.TextWidth(label) + indent + lineX_
                                               : Item(item.alignWith).valueColumn;
    // Stored before the returns below, so others can align with an item that is invisible or fails
    // its condition. It is read back so that this item uses the same narrowed number.
    item.valueColumn = static_cast<uint16_t>(column);
    const int32_t valueColumn = item.valueColumn;

    if (item.invisible != 0) {
      if (item.linesBefore > 1) p_.AdvanceLines((item.linesBefore - 1) * static_cast<double>(previousHeight) / n);
      return;
    }
    if (item.kind == tkNone) return;
    // The condition is itself an item kind, so a heading can vanish together with the field it
    // introduces.
    if (item.condition != 0 && ItemValueText(item.condition).empty()) return;

    switch (item.kind) {
      case tkCategories:
        LayoutCategories(slot, label, indent, valueColumn, n);
        break;
      case tkNotes:
      case tkDirections:
        LayoutTextBlock(slot, label, n);
        break;
      case tkPicture:
        LayoutPicture(slot, n);
        break;
      case tkIngredients:
        LayoutIngredients(slot, indent, n);
        break;
      default:
        if (item.kind < kTemplateKindCount) LayoutTextItem(slot, label, indent, valueColumn, n);
        break;
    }
  }

  void LayoutTextItem(int slot, std::string label, int32_t indent, int32_t valueColumn, int32_t n) {
    const TemplateItem& item = Item(slot);
    // The label is repeated to fill a share of the width; a divisor of 2 fills half the line.
    if (!label.empty() && item.fillDivisor != 0) label = p_.RepeatToWidth(W() / item.fillDivisor, label);
    std::string value = ItemValueText(item.kind);
    if (item.allCaps != 0) value = Upper(value);
    if (item.kind == tkRecipeName) {
      // A title never starts in the last four lines of a page.
      if (p_.LinesLeft() < 4) p_.AdvanceLines(4);
      CheckPageBreak(slot);
    } else if (item.linesBefore != 0 && !CheckPageBreak(slot)) {
      // Reached only without a page break, since an item at the top of a new page needs no space
      // above it.
      SpaceBefore(item.linesBefore, n);
    }
    // Needed here because the paths with linesBefore 0 and for the recipe name do not go through
    // SpaceBefore.
    p_.LineHeight = n;
    switch (item.justification) {
      case 0:
      case jLeft:
        p_.PrintLine(indent + lineX_, label, 0);
        p_.PrintLine(valueColumn, value, 0);
        // Leaves a gap of two en widths, where a following item with linesBefore 0 continues.
        // Centred and right-aligned items leave lineX_ unchanged.
        lineX_ = valueColumn + 2 * p_.EnWidth + p_.TextWidth(value);
        break;
      case jCentre:
        p_.PrintCentred(label + value, 0);
        break;
      case jRight:
        p_.PrintRight(label + value, 0);
        break;
      default:
        p_.PrintLine(indent, label + value, 0);
        lineX_ = indent + 2 * p_.EnWidth + p_.TextWidth(label + value);
        break;
    }
  }

  void MeasureCategories() {
    // The width starts at 1 because LayoutCategories divides by it even when there is no cookbook.
    categoryColumnWidth_ = 1;
    categoryCount_ = 0;
    engine::TCookbook* cookbook = recipe_.cookbook;
    if (cookbook == nullptr) return;
    int32_t widest = 0;
    for (uint16_t id : recipe_.categoryIds) {
      int position = 0;
      // Ids the cookbook does not know are neither measured nor counted.
      if (id == 0 || !cookbook->FindCategoryById(id, position)) continue;
      widest = std::max(widest, p_.TextWidth(cookbook->categories[static_cast<size_t>(position)].name));
      ++categoryCount_;
    }
    categoryColumnWidth_ = std::max(1, widest) + 3 * p_.EnWidth;
  }

  void LayoutCategories(int slot, const std::string& label, int32_t indent, int32_t valueColumn, int32_t n) {
    const TemplateItem& item = Item(slot);
    MeasureCategories();
    // A value column past the right edge still leaves one column.
    const int32_t columns = std::max(1, (W() - valueColumn) / categoryColumnWidth_);
    // Besides avoiding empty space, this guarantees a cookbook below, since the count stays 0
    // without one.
    if (categoryCount_ == 0) return;
    p_.AdvanceLines(1);
    p_.LineHeight = n;
    p_.AdvanceLines(std::max(0, item.linesBefore - 1));
    engine::TCookbook* cookbook = recipe_.cookbook;
    int column = 0;
    for (int i = 0; i < engine::kRecipeCategorySlots; ++i) {
      const uint16_t id = recipe_.categoryIds[static_cast<size_t>(i)];
      if (i == 0) {
        p_.PrintLine(indent, label, 0);
        column = 0;
      } else if (id != 0 && CheckPageBreak(slot)) {
        p_.PrintLine(indent, label, 0);
        column = 0;
      }
      int position = 0;
      if (id == 0 || !cookbook->FindCategoryById(id, position)) continue;
      std::string name = cookbook->categories[static_cast<size_t>(position)].name;
      if (item.allCaps != 0) name = Upper(name);
      // Printing a name moves down a line, and the step back below returns to the row while it has
      // columns left.
      p_.PrintLine(valueColumn + column * categoryColumnWidth_, name, 1);
      if (++column >= columns)
        column = 0;
      else
        p_.AdvanceLines(-1);
    }
    // A full last row has already moved down, so this steps back and the list ends on its last row
    // however many names it holds.
    if (column == 0) p_.AdvanceLines(-1);
  }

  void LayoutTextBlock(int slot, const std::string& label, int32_t n) {
    const TemplateItem& item = Item(slot);
    // The label width goes from device units back to thousandths of an inch, the measure
    // PrintTextBlock takes: 150 units at 300 dots per inch give 500.
    const int32_t labelUnits = Trunc(p_.TextWidth(label) / static_cast<double>(std::max(1, p_.DpiX)) * 1000);
    if (item.kind == tkNotes) {
      if (recipe_.notes.empty()) return;
      SpaceBefore(item.linesBefore, n);
      size_t position = 0;
      PrintTextBlock(slot, label, item.indent, recipe_.notes, position, item.indent + labelUnits, 0,
                     item.justification, item.allCaps != 0, false);
    } else {
      // When the lines beside the ingredients have used up the directions, not even the label is
      // printed.
      if (Directions().empty()) return;
      SpaceBefore(item.linesBefore, n);
      // Passing directionsPos_ itself makes the block continue where the side-by-side lines
      // stopped and records how far it gets.
      PrintTextBlock(slot, label, item.indent, recipe_.directions, directionsPos_, item.indent + labelUnits, 0,
                     item.justification, item.allCaps != 0, false);
    }
  }

  // Prints `text` from `position` in a column from `left` to W - `right` (thousandths of an
  // inch), word-wrapped, with `label` at `labelX` on the first line and again at the top of
  // each new page; moves `position` behind what it printed.
  void PrintTextBlock(int slot, std::string label, int32_t labelX, const std::string& text, size_t& position,
                      int32_t left, int32_t right, uint8_t justification, bool allCaps, bool oneLine) {
    label = CutTo(label, kMaxBlockLabel);
    if (position >= text.size()) return;
    const int32_t leftX = ToUnits(left);
    const int32_t labelAt = ToUnits(labelX);
    const int32_t w = W() - (leftX + ToUnits(right));
    p_.PrintLine(labelAt, label, 0);
    size_t start = position;
    while (start < text.size()) {
      size_t scan = start;
      int32_t sum = 0;
      while (scan < text.size() && text[scan] != '\r' && sum < w && scan - start < kMaxBlockLine)
        sum += p_.CharWidth(text[scan++]);
      if (sum >= w) {
        // The run is measured again as a whole, since that can differ from the sum of its
        // characters. If it is still too wide, the last character goes to the next line.
        sum = p_.PCharWidth(std::string_view(text).substr(start, scan - start));
        if (sum > w && scan > start) --scan;
      }
      size_t end = scan;
      size_t next = scan;
      if (scan < text.size() && text[scan] == '\r') {
        // CR LF ends a line; a CR alone ends it too, and nothing past the text is read.
        next = scan + 1;
        if (next < text.size() && text[next] == '\n') ++next;
      } else if (scan < text.size()) {
        // Breaks at the last space and drops it: when "apple p" of "apple pie" was scanned, the
        // line is "apple" and the next starts at "pie". A word without a space is cut where the
        // scan stopped.
        const size_t space = std::string_view(text).substr(start, scan - start).rfind(' ');
        if (space != std::string_view::npos) {
          end = start + space;
          next = end + 1;
        } else if (scan == start) {
          // Not even one character fits: it goes on a line of its own.
          end = next = start + 1;
        }
      }
      std::string line = text.substr(start, end - start);
      // The page check must stand first in this condition, so that an empty line can start a new
      // page as well.
      if (CheckPageBreak(slot) && !line.empty()) p_.PrintLine(labelAt, label, 0);
      if (allCaps) UpperPChar(line);
      // Measured after upper-casing, because capitals usually take more room and the alignment
      // below depends on the width.
      const int32_t width = p_.PCharWidth(line);
      int32_t x = leftX;
      if (justification == jCentre) x = leftX + std::max(0, (w - width) / 2);
      if (justification == jRight) x = leftX + std::max(0, w - width);
      // In one-line mode the engine stays on the line, and the caller moves on once both columns
      // are printed.
      p_.PrintLongLine(x, line, oneLine ? 0 : 1);
      start = next;
      if (p_.Cancelled() || oneLine) break;
    }
    // Hands back the start of the first unprinted line, so a later call resumes there.
    position = start;
  }

  void LayoutPicture(int slot, int32_t n) {
    const TemplateItem& item = Item(slot);
    CheckPageBreak(slot);
    // Leaving here keeps the picture width at the 0 set by Run, so an ingredient list that follows
    // is not narrowed.
    if (recipe_.pictureBits.empty() || recipe_.pictureInfo.empty()) return;
    SpaceBefore(item.linesBefore, n);
    // With no room left below the line the picture starts the next page.
    if (p_.PrintableHeight - p_.LinePos - p_.LineHeight < 1 && !p_.AtPageTop()) {
      p_.NewPage();
      ApplyItemFont(slot);
    }
    const BitmapSize bitmap = ReadBitmapSize(recipe_.pictureInfo);
    // Keeps the picture's real size: 600 pixels at 300 per inch are 2 inches, or 1200 units on a
    // printer with 600 dots per inch.
    double width = std::round(bitmap.width * p_.DpiX / PictureInchResolution(bitmap.pixelsPerMetreX));
    double height = std::round(bitmap.height * p_.DpiY / PictureInchResolution(bitmap.pixelsPerMetreY));
    const PictureSettings settings = DecodePictureSettings(recipe_.pictureSettings);
    switch (settings.mode) {
      case psCustom: {
        // Scales are kept in hundredths of a percent: 5000 becomes 50 percent and halves the side.
        auto percent = [](uint16_t scale) { return std::clamp(scale / 100.0, kMinScalePercent, kMaxScalePercent); };
        width = std::trunc(width * percent(settings.horizontalScale) / 100);
        height = std::trunc(height * percent(settings.verticalScale) / 100);
        break;
      }
      case psScaleToPage:
        if (width > 0 && height > 0) {
          // The smaller ratio keeps the proportions and may enlarge: with 2000 by 1500 units free,
          // a picture of 1000 by 1000 grows by 1.5.
          const double s = std::min(W() / width, (p_.PrintableHeight - p_.LinePos - p_.LineHeight) / height);
          width = std::trunc(width * s);
          height = std::trunc(height * s);
        }
        break;
      case psScreenResolution:
        width = std::trunc(static_cast<double>(bitmap.width) * p_.DpiX / ScreenPixelsPerInchX());
        height = std::trunc(static_cast<double>(bitmap.height) * p_.DpiY / ScreenPixelsPerInchY());
        break;
      default:
        break;
    }
    // A picture scaled to nothing cannot be drawn.
    if (width < 1 || height < 1) return;
    // Taken after the spacing and a possible page change, so it is the line where the picture
    // really starts.
    pictureY_ = p_.LinePos;
    pictureX_ = 0;
    if (item.justification == jRight) pictureX_ = std::max(0, Trunc(W() - width));
    if (item.justification == jCentre) pictureX_ = std::max(0, Trunc((W() - width) / 2));

    int number = 0;
    int position = 0;
    const bool found = recipe_.cookbook != nullptr && recipe_.cookbook->FindRecipe(recipe_.title, -1, number, position);
    // A recipe outside a cookbook, or not found in it, draws its picture under number 0.
    const int pictureNumber = found ? position : 0;

    // Each direction is shrunk by itself and neither is enlarged: a width of 2000 on a page of
    // 1000 gives 0.5 even when the height fits.
    const double fx = std::min(1.0, W() / width);
    const double fy = std::min(1.0, (p_.PrintableHeight - pictureY_ - p_.LineHeight) / height);
    const int32_t drawnWidth = Trunc(fx * width);
    const int32_t drawnHeight = Trunc(fy * height);
    if (drawnWidth < 1 || drawnHeight < 1) return;
    auto picture = std::make_shared<DibPicture>();
    picture->info = recipe_.pictureInfo;
    picture->bits = recipe_.pictureBits;
    // Pictures stand below the page header, as the text does.
    p_.DrawPicture(nullptr, pictureX_, pictureY_ + p_.HeaderHeight, drawnWidth, drawnHeight, fx, fy,
                   std::move(picture), static_cast<uint16_t>(std::clamp(pictureNumber, 0, 0xFFFF)));
    pictureWidth_ = drawnWidth;
    pictureHeight_ = drawnHeight;
    // Text goes on below the picture. An ingredient list beside it later moves back up by
    // pictureHeight_.
    p_.LinePos += drawnHeight;
  }

  // --- The ingredient list ---

  std::string AmountText(double amount) const { return TrimStr(AmountToText(amount, true)); }

  std::string NameText(const IngredientLine& line, std::string_view measure) const {
    std::string text(measure);
    // The space is put in only behind a measure, so an ingredient without one does not start with
    // a blank.
    if (!Blank(line.name)) text += (text.empty() ? "" : " ") + line.name;
    return text;
  }

  void MeasureIngredientColumns() {
    amountColumnWidth_ = nameColumnWidth_ = fullColumnWidth_ = 0;
    for (const IngredientLine& line : lines_) {
      amountColumnWidth_ = std::max(amountColumnWidth_, p_.TextWidth(AmountText(line.amount)));
      // The four leading blanks allow for the gap between the amount and the text.
      const std::string name = "    " + line.measure + " " + line.name;
      const int32_t nameWidth = p_.TextWidth(name);
      nameColumnWidth_ = std::max(nameColumnWidth_, nameWidth);
      fullColumnWidth_ =
          std::max(fullColumnWidth_, line.preparation.empty() ? nameWidth : p_.TextWidth(name + ", " + line.preparation));
    }
    // Added after the loop, because the widest amount is known only then. Both widths therefore
    // run from the left edge of the amounts.
    nameColumnWidth_ += amountColumnWidth_;
    fullColumnWidth_ += amountColumnWidth_;
  }

  struct Positions {
    int32_t amountX;
    int32_t textX;
  };

  // Finds where the amount and the text start, given the text width t and the amount width a. In
  // the default case amounts end at a common right edge: with no indent, a column of 60, an amount
  // of 40 and an en width of 10, the amount starts at 20 and the text at 80.
  Positions IngredientPositions(uint8_t justification, int32_t indent, int32_t t, int32_t a) const {
    const int32_t en = p_.EnWidth;
    const int32_t share = Trunc(ratio_ * W());
    Positions at{};
    switch (justification) {
      case jRight:
        at.textX = indent + share - t - 2 * en;
        at.amountX = at.textX - 2 * en - a;
        break;
      case jCentre:
        at.textX = (share - t) / 2 + en + (a > 0 ? a / 2 + en : 0);
        at.amountX = at.textX - 2 * en - a;
        break;
      default:
        at.amountX = indent + amountColumnWidth_ - a;
        at.textX = indent + amountColumnWidth_ + 2 * en;
        break;
    }
    return at;
  }

  // One directions line at the right of the ingredient column; answers its height.
  int32_t DirectionsBeside(int ingredientsSlot) {
    const int directionsSlot = ingredientsSlot + 1;
    const TemplateItem& directions = Item(directionsSlot);
    ApplyItemFont(directionsSlot);
    // The directions start where the ingredients' share of the width ends, converted to
    // thousandths of an inch for PrintTextBlock.
    const int32_t c = Trunc(ratio_ * W() / std::max(1, p_.DpiX) * 1000);
    PrintTextBlock(ingredientsSlot, "", c, recipe_.directions, directionsPos_, c, 0, directions.justification,
                   directions.allCaps != 0, true);
    // Measured before the ingredient font returns, so the caller can advance by the height of the
    // directions line.
    const int32_t h = p_.TextHeight("A");
    ApplyItemFont(ingredientsSlot);
    return h;
  }

  void LayoutIngredients(int slot, int32_t indent, int32_t n) {
    const TemplateItem& item = Item(slot);
    const int32_t en = p_.EnWidth;
    ratio_ = 1;
    bool sideBySide = false;
    if (slot < kDesignSlots && Item(slot + 1).kind == tkDirections && Item(slot + 1).linesBefore == 0) {
      sideBySide = true;
      // The share is tried with preparations first, then without them, and above 0.8 the
      // directions go below instead. With a width of 1000, an en width of 10, full lines of 700
      // and names of 500, 0.72 is too much, but 0.52 leaves room beside the list.
      ratio_ = static_cast<double>(fullColumnWidth_ + 2 * en) / W();
      if (ratio_ > 0.6) ratio_ = static_cast<double>(nameColumnWidth_ + 2 * en) / W();
      if (ratio_ > 0.8) {
        sideBySide = false;
        ratio_ = 1;
      }
    }

    bool beside = false;
    int32_t blockStart = 0;
    if (item.linesBefore == 0 && slot > 1 && Item(slot - 1).kind == tkPicture) {
      const TemplateItem& picture = Item(slot - 1);
      // No picture was printed in this case, so the space its item asks for is made here.
      if (picture.invisible != 0 || !recipe_.HasPicture() || recipe_.pictureInfo.empty())
        SpaceBefore(picture.linesBefore, n);
      if (W() - nameColumnWidth_ - pictureWidth_ <= 0 || picture.justification == jCentre) {
        p_.AdvanceLines(1);
      } else {
        beside = true;
        // A picture on the left pushes the list to the right, while one on the right only narrows
        // it.
        if (picture.justification == 0 || picture.justification == jLeft) indent += pictureWidth_ + 2 * en;
        ratio_ = static_cast<double>(W() - pictureWidth_) / W();
        // The engine now stands below the picture; the end of the method returns here if the list
        // turns out shorter.
        blockStart = p_.LinePos;
      }
    }

    // Limits the stored count to the lines that exist, so the subscript below stays in range.
    const int lineCount = std::min<int>(recipe_.info.lineCount, static_cast<int>(lines_.size()));
    const bool abbreviate = engine::Settings().useAbbrev;
    const bool allCaps = item.allCaps != 0;
    bool first = true;
    for (int i = 1; i <= lineCount; ++i) {
      if (p_.Cancelled()) break;
      const IngredientLine& line = lines_[static_cast<size_t>(i - 1)];
      // A line holding nothing but a measure counts as empty.
      if (Blank(line.name) && Blank(line.preparation) && !(line.amount > 0)) continue;
      if (first) {
        first = false;
        // Spacing waits for the first line that prints, so an empty list adds none.
        SpaceBefore(item.linesBefore, n);
        // Moves up to the top of the picture, in lines: a height of 300 with lines of 50 goes back
        // 6.
        if (beside) p_.AdvanceLines(-static_cast<double>(pictureHeight_) / p_.LineHeight);
        // After a page change the picture is on the previous page, so its lower edge must no
        // longer count.
        if (CheckPageBreak(slot)) blockStart = 0;
      }
      const std::string amount = AmountText(line.amount);
      const int32_t a = p_.TextWidth(amount);

      std::string measure = line.measure;
      const int unit = abbreviate ? engine::FindUnit(measure) : 0;
      if (unit > 0) {
        // Tested before the measure is replaced, so one typed in capitals gets its abbreviation in
        // capitals too.
        const bool upper = AllUpperCase(measure);
        measure = CutTo(engine::MeasureTable()[static_cast<size_t>(unit)].abbreviation, kMaxAbbreviation);
        if (upper) measure = Upper(measure);
        // A one-letter abbreviation gets a blank behind it, which widens the gap before the name.
        if (measure.size() < 2) measure += ' ';
      }
      const std::string name = NameText(line, measure);
      const bool hasPreparation = !Blank(line.preparation);
      std::string full = name;
      if (hasPreparation) full += (name.empty() ? "" : ", ") + line.preparation;

      const int32_t fullWidth = p_.TextWidth(full);
      // Beside a picture the indent is left out, because ratio_ has already taken the picture's
      // width off. A line that does not fit puts its preparation on a line of its own.
      const bool fits = fullWidth + amountColumnWidth_ + 4 * en + (beside ? 0 : indent) <= ratio_ * W();
      int32_t h = 0;
      if (fits) {
        const std::string shown = allCaps ? Upper(full) : full;
        const Positions at = IngredientPositions(item.justification, indent, p_.TextWidth(shown), a);
        p_.PrintLine(at.textX, shown, 0);
        p_.PrintLine(at.amountX, amount, 0);
      } else {
        std::string head = name + (hasPreparation ? "," : "");
        if (allCaps) head = Upper(head);
        const Positions at = IngredientPositions(item.justification, indent, p_.TextWidth(head), a);
        p_.PrintLine(at.textX, head, 0);
        p_.PrintLine(at.amountX, amount, 0);
        if (hasPreparation) {
          // The name line gets its directions line before the engine moves down to the
          // preparation.
          if (sideBySide) h = DirectionsBeside(slot);
          // Moves at least one line, and further when the directions font is taller than the
          // ingredient line.
          p_.AdvanceLines(std::max(1.0, static_cast<double>(h) / p_.LineHeight));
          const std::string preparation = allCaps ? Upper(line.preparation) : line.preparation;
          const Positions prepAt = IngredientPositions(item.justification, indent, p_.TextWidth(preparation), 0);
          p_.PrintLine(prepAt.textX, preparation, 0);
        }
      }
      if (sideBySide) {
        h = DirectionsBeside(slot);
        if (i == lineCount) {
          p_.AdvanceLines(std::max(1.0, static_cast<double>(h) / p_.LineHeight));
          CheckPageBreak(slot);
          h = DirectionsBeside(slot);
        }
      }
      p_.AdvanceLines(std::max(1.0, static_cast<double>(h) / p_.LineHeight));
      // No break is made after the last ingredient, so the next item decides whether it needs a
      // new page.
      if (i < lineCount && CheckPageBreak(slot)) blockStart = 0;
    }
    // Keeps the next item from running into a picture taller than the list; a blockStart of 0
    // changes nothing.
    if (p_.LinePos < blockStart) p_.LinePos = blockStart;
  }

  TXPrinter& p_;
  const Recipe& recipe_;
  Design& design_;
  std::vector<IngredientLine> lines_;  // the recipe's lines as printed (scaled)
  int servings_ = 0;

  // Where an item that stays on the current line begins, in device units.
  int32_t lineX_ = 0;
  int32_t amountColumnWidth_ = 0;
  int32_t nameColumnWidth_ = 0;
  int32_t fullColumnWidth_ = 0;
  int32_t pictureX_ = 0;
  int32_t pictureY_ = 0;
  int32_t pictureWidth_ = 0;
  int32_t pictureHeight_ = 0;
  int32_t categoryColumnWidth_ = 1;
  int categoryCount_ = 0;
  size_t directionsPos_ = 0;  // the directions printed beside the ingredients are behind it
  double ratio_ = 1;          // share of the width the ingredient list takes
};

}  // namespace

std::string AmountToText(double amount, bool trim) {
  const engine::SettingsRecord& settings = engine::Settings();
  amount = std::min(amount, kMaxAmountShown);
  if (settings.amountsAsDecimals == 0) return CutTo(FormatAmount(amount, 10, trim), kMaxAmountText);
  // In decimal mode an amount of 0 prints nothing, which suits ingredients without a quantity.
  if (amount == 0) return {};
  const int places = settings.decimalPlaces;
  // The field has room for the point and six places before it: two decimals give a width of 9, and
  // 99999.00 needs 8.
  return CutTo(FormatReal(false, places, places + 6 + (places > 0 ? 1 : 0), amount), kMaxAmountText);
}

// Slots count from 1, so 0 can mean that the design has no such item. When a kind occurs twice,
// the first slot is answered.
int FindTemplateItem(int kind) {
  const Design& design = CurrentDesign();
  for (int slot = 1; slot <= kDesignSlots; ++slot)
    if (design.Item(slot).kind == kind) return slot;
  return 0;
}

// The layout object lives for this call alone, so positions and widths start anew for each recipe.
void LayoutRecipe(TXPrinter& printer, const engine::Recipe& recipe, int16_t servings) {
  RecipeLayout(printer, recipe, servings).Run();
}

}  // namespace kb::printing
