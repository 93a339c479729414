/*
 * Lays out the unticked rows of a shopping list on a printer job, and supplies the list that a
 * print job collects while it prints recipes. PrintShoppingList first measures the rows to fix the
 * column positions, then prints them in grid order; it sorts nothing, so store headings appear
 * only when InStoreOrder finds the rows already ordered. The job list gathers rows in a
 * TfrmShoppingList, merges them there and hands them to the same printing routine.
 */
#include "planning/shoplistprint.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/compare.h"
#include "base/text.h"
#include "controls/egrid.h"
#include "engine/settings.h"
#include "planning/shoplist.h"
#include "printing/printdrivers.h"
#include "printing/xprinter.h"

namespace kb::planning {
namespace {

constexpr size_t kStoreMax = 80;
constexpr size_t kAmountMax = 20;

// A row may hold fewer cells than there are columns; a missing cell reads as empty. The result
// refers into the row or to the static string, so it must not outlive the row.
const std::string& Cell(const ShoppingRow& row, int col) {
  static const std::string empty;
  return static_cast<size_t>(col) < row.size() ? row[static_cast<size_t>(col)] : empty;
}

bool Ticked(const ShoppingRow& row) { return !Cell(row, kColCheck).empty(); }

// The title (or a store heading) centred with a line of underscores half a line below it.
void PrintHeading(printing::TXPrinter& job, std::string_view text, bool bold) {
  job.AdvanceLines(0.5);
  std::string underline;
  job.FillToWidth(underline, "_", text);
  // The negative advance offsets the half line moved above, so the text lands over its
  // underscores. Bold is set only afterwards and UseBaseFont ends it, so later rows are not bold.
  job.PrintCentred(underline, -0.5);
  if (bold) job.SetFontStyle(printing::fsBold);
  job.PrintCentred(text, 2);
  job.UseBaseFont();
}

class PlanningJobList : public printing::JobShoppingList {
 public:
  void AddRecipeRecord(const engine::Recipe& recipe, int16_t servings) override {
    list_.AddRecipeRecord(recipe, servings);
  }
  void AddFoodItems(const std::vector<printing::PlanLine>& lines, int first) override {
    std::vector<MenuItemLine> items;
    // A negative start counts as 0, and lines without an item are passed over.
    for (size_t i = static_cast<size_t>(std::max(0, first)); i < lines.size(); ++i) {
      if (lines[i].item == nullptr) continue;
      MenuItemLine item;
      item.text = lines[i].text;
      item.info.Assign(*lines[i].item);
      items.push_back(std::move(item));
    }
    list_.AddFoodLines(items, 0);
  }
  void Print(printing::TXPrinter& job, std::string_view title) override {
    // Merging has to come before Rows() is read, or ingredients shared by several recipes would
    // print as separate entries.
    list_.ConsolidateItems(list_.sgList->RowCount() - 1);
    PrintShoppingList(job, title, list_.Rows());
  }

 private:
  TfrmShoppingList list_;
};

}  // namespace

void InstallJobShoppingList() {
  printing::JobShoppingListMaker() = [] { return std::make_unique<PlanningJobList>(); };
}

bool InStoreOrder(const std::vector<ShoppingRow>& rows) {
  std::string last;
  for (const ShoppingRow& row : rows) {
    // The cut copy serves only this comparison. A ticked row cannot fail the test itself but still
    // moves the mark: Bakery, ticked Produce, Dairy is not in order, because Dairy is compared
    // with Produce.
    const std::string store = CutTo(Cell(row, kColStore), kStoreMax);
    if (!Ticked(row) && lstrcmpi(store, last) < 0) return false;
    last = store;
  }
  return true;
}

void PrintShoppingList(printing::TXPrinter& job, std::string_view title, const std::vector<ShoppingRow>& rows) {
  const bool storeOrder = InStoreOrder(rows);
  job.UseBaseFont();
  int32_t unitWidth = 0, ingredientWidth = 0, storeWidth = 0, notesWidth = 0;
  for (const ShoppingRow& row : rows) {
    if (Ticked(row)) continue;
    unitWidth = std::max(unitWidth, job.TextWidth(Cell(row, kColUnit)));
    ingredientWidth = std::max(ingredientWidth, job.TextWidth(Cell(row, kColIngredient)));
    storeWidth = std::max(storeWidth, job.TextWidth(Cell(row, kColStore)));
    notesWidth = std::max(notesWidth, job.TextWidth(Cell(row, kColNotes)));
  }
  const int32_t en = std::max(1, job.EnWidth);
  const bool printStore = !storeOrder && storeWidth >= 2 * en;
  const bool printNotes = notesWidth >= 2 * en;
  const int32_t checkWidth = job.TextWidth("____");
  const int32_t amountWidth = job.TextWidth("999,999.999");
  const int32_t unitAt = checkWidth + amountWidth;
  const int32_t ingredientAt = unitAt + unitWidth + en;
  const int32_t storeAt = ingredientAt + ingredientWidth + en;
  // Without a store column the notes take its place: with en 10 and storeAt 300 they start at 300,
  // and with a printed store column 80 wide at 390.
  const int32_t notesAt = (printStore ? storeAt + storeWidth : storeAt - en) + en;
  const int32_t entryWidth = (printNotes ? notesWidth : 0) + 3 * en + notesAt;
  // At least one column is used even when an entry is wider than the page. A printable width of
  // 2000 and entries of 450 give 4 columns, in slots of 500.
  const int columns = std::max(1, job.PrintableWidth / std::max(1, entryWidth));
  const int32_t slotWidth = job.PrintableWidth / columns;
  const int32_t fractionAt = amountWidth - job.TextWidth("99/9") - 2 * en;
  const bool decimals = engine::Settings().amountsAsDecimals != 0;

  if (job.Cancelled()) return;
  PrintHeading(job, title, true);
  if (job.LinesLeft() < 4) job.AdvanceLines(3);

  std::string heading;
  bool headingShown = false;
  // Counts the entries already on the current print line. Cells print with an advance of 0, so the
  // line moves on only when the count reaches `columns`, a new store begins or the list ends.
  int pending = 0;
  for (const ShoppingRow& row : rows) {
    if (job.Cancelled()) break;
    if (Ticked(row)) continue;
    // The flag makes the first group start even when its store is empty, which would otherwise
    // equal the initial heading.
    if (storeOrder && (!headingShown || lstrcmpi(Cell(row, kColStore), heading) != 0)) {
      if (job.LinesLeft() < 5) job.AdvanceLines(5);
      if (pending > 0) {
        job.AdvanceLines(1);
        pending = 0;
      }
      job.AdvanceLines(1.5);
      heading = Cell(row, kColStore);
      headingShown = true;
      if (!heading.empty()) PrintHeading(job, heading, false);
    }
    if (job.LinesLeft() < 1) {
      job.NewPage();
      PrintHeading(job, title, true);
    }
    const int32_t left = pending * slotWidth;
    job.PrintLine(left, "____", 0);
    std::string amount = CutTo(TrimStr(Cell(row, kColAmount)), kAmountMax);
    if (!amount.empty()) {
      if (decimals) {
        job.PrintLine(left + checkWidth + amountWidth - job.TextWidth(amount) - en, amount, 0);
      } else {
        // The fraction part starts at the same place in every entry.
        const bool fraction = amount.find('/') != std::string::npos;
        if (!fraction)
          amount += " ";
        else if (amount.find(' ') == std::string::npos)
          amount = " " + amount;
        // The part up to the space ends at fractionAt: "1 1/2" gives "1 ", "1/2" becomes " 1/2"
        // and gives " ", and "3" becomes "3 " and is measured whole. A part too wide for that
        // starts right after the check line.
        const std::string whole = fraction ? amount.substr(0, amount.find(' ') + 1) : amount;
        job.PrintLine(left + checkWidth + std::max(0, fractionAt - job.TextWidth(whole)), amount, 0);
      }
    }
    job.PrintLine(left + unitAt, Cell(row, kColUnit), 0);
    job.PrintLine(left + ingredientAt, Cell(row, kColIngredient), 0);
    if (printStore) job.PrintLine(left + storeAt, Cell(row, kColStore), 0);
    if (printNotes) job.PrintLine(left + notesAt, Cell(row, kColNotes), 0);
    if (++pending == columns) {
      job.AdvanceLines(1);
      pending = 0;
    }
  }
  if (pending > 0) job.AdvanceLines(1);
}

}  // namespace kb::planning
