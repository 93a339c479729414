#pragma once
// The object beside each line of a menu, a meal-plan day, a shopping list and the mail form's
// recipe list: what the line refers to. Also the two process-wide scratch lists that the planning
// windows fill with recipe titles and, parallel by index, their cookbook files for an analysis.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/lists.h"

namespace kb::engine {

// The kinds of line item.
inline constexpr uint8_t kMenuItem = 0;    // text = the menu file
inline constexpr uint8_t kRecipeItem = 1;  // text = the cookbook file
inline constexpr uint8_t kFoodItem = 2;    // with an amount, a unit and the per-serving flag
inline constexpr uint8_t kTextItem = 3;    // plain text

class TLineItemInfo {
 public:
  static constexpr size_t kTextMax = 255;
  static constexpr size_t kUnitMax = 13;

  // Plain text: empty text, kind 3, amount 0, empty unit, per serving.
  TLineItemInfo() = default;

  // Copies all five fields.
  void Assign(const TLineItemInfo& other);

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) { text_ = CutTo(text, kTextMax); }
  uint8_t kind() const { return kind_; }
  void SetKind(uint8_t kind) { kind_ = kind; }
  double amount() const { return amount_; }
  void SetAmount(double amount) { amount_ = amount; }
  const std::string& unit() const { return unit_; }
  void SetUnit(std::string_view unit) { unit_ = CutTo(unit, kUnitMax); }
  // For a food item: the amount is per serving (true) or per meal (false).
  bool perServing() const { return perServing_; }
  void SetPerServing(bool perServing) { perServing_ = perServing; }

 private:
  std::string text_;
  uint8_t kind_ = kTextItem;
  double amount_ = 0;
  std::string unit_;
  bool perServing_ = true;
};

// Creates the two scratch lists (unsorted) unless they exist; run once at start-up.
void CreateLineItemLists();
// The recipe titles, and parallel by index their cookbook files. Made on first use when
// CreateLineItemLists has not run.
THStringList& LineItemTitles();
THStringList& LineItemFiles();

}  // namespace kb::engine
