/*
 * Implements a growable array of untyped pointers and, on top of it, string lists that pair each
 * text with an attached object. Text given to a concrete list is wrapped in a holder by NewHolder,
 * placed in a heap-allocated Item and stored as a pointer in the array, so moving or sorting
 * shifts pointers only. Changes run between Changing and Changed, which reach the event handlers
 * only while no BeginUpdate is open. Sorted lists place and look up strings by binary search,
 * which relies on the items staying in lstrcmpi order. Bad indices end in EListError.
 */
#include "lists.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <istream>
#include <ostream>

#include "base/bytes.h"
#include "base/compare.h"

namespace kb {

// ---------------------------------------------------------------------------------------------
// THAbstractList

void THAbstractList::Clear() {
  // The vector's size is the capacity, so it has to shrink together with count_; shrink_to_fit
  // then asks for the memory back.
  items_.clear();
  items_.shrink_to_fit();
  count_ = 0;
}

// True means items_[count_] may be written. Error is virtual, so an override that returns instead
// of throwing still leads to false, and callers must then leave the array alone.
bool THAbstractList::GrowWhenFull() {
  if (count_ < Capacity()) return true;
  Grow();
  // A Grow that made no room must not let a caller write past the end.
  if (count_ < Capacity()) return true;
  Error();
  return false;
}

int THAbstractList::Add(void* item) {
  if (!GrowWhenFull()) return -1;
  items_[count_] = item;
  return count_++;
}

void THAbstractList::Insert(int index, void* item) {
  if (index < 0 || index > count_) return Error();
  if (!GrowWhenFull()) return;
  void** items = items_.data();
  // Opens a gap by moving the tail up one slot; memmove because the ranges overlap. With Count 3
  // and index 1, two pointers move from slots 1..2 to 2..3.
  std::memmove(items + index + 1, items + index, static_cast<size_t>(count_ - index) * sizeof(void*));
  items_[index] = item;
  ++count_;
}

void THAbstractList::Delete(int index) {
  if (index < 0 || index >= count_) return Error();
  void** items = items_.data();
  std::memmove(items + index, items + index + 1, static_cast<size_t>(count_ - index - 1) * sizeof(void*));
  // The vacated slot is cleared to keep the rule that entries at Count and above are nil.
  items_[--count_] = nullptr;
}

void* THAbstractList::Get(int index) const {
  if (index < 0 || index >= count_) {
    Error();
    return nullptr;
  }
  return items_[index];
}

void THAbstractList::Put(int index, void* item) {
  if (index < 0 || index >= count_) return Error();
  items_[index] = item;
}

void THAbstractList::Exchange(int a, int b) {
  if (a < 0 || a >= count_ || b < 0 || b >= count_) return Error();
  std::swap(items_[a], items_[b]);
}

THAbstractList& THAbstractList::Expand() {
  GrowWhenFull();
  return *this;
}

void THAbstractList::SetCapacity(int n) {
  // Below Count the entries beyond the new end would be lost.
  if (n < count_) return Error();
  // Reached only with Count 0, since a smaller n than Count was refused above.
  if (n == 0) {
    Clear();
    return;
  }
  items_.resize(static_cast<size_t>(n), nullptr);
}

void THAbstractList::SetCount(int n) {
  if (n < 0) return Error();
  // Grows to exactly n, without the step Grow would add. Shrinking the count leaves the capacity
  // as it is.
  if (n > Capacity()) SetCapacity(n);
  if (n < count_)
    std::fill(items_.begin() + n, items_.begin() + count_, nullptr);
  else
    std::fill(items_.begin() + count_, items_.begin() + n, nullptr);
  count_ = n;
}

void THAbstractList::SetDelta(int n) {
  if (n < 0) return Error();
  delta_ = n;
}

int THAbstractList::IndexOf(const void* item) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i] == item) return i;
  return -1;
}

void THAbstractList::Grow() {
  const int capacity = Capacity();
  int step = delta_;
  // From empty this gives capacities 4, 8, 16, 32, 48: at 4 the step is 4, at 8 it is 8, from 9 on
  // it is 16.
  if (step == 0) step = capacity > 8 ? 16 : capacity > 4 ? 8 : 4;
  // Compared by subtraction, because capacity + step could itself overflow int.
  if (capacity > INT_MAX - step) return Error();
  SetCapacity(capacity + step);
}

void THAbstractList::Error() const { throw EListError(kListIndexError); }

// ---------------------------------------------------------------------------------------------
// String holders

void SString::SetPChar(const char* text) { SetString(text ? std::string_view(text) : std::string_view()); }

void SString::SetString(std::string_view text) { text_ = CutTo(text, kMaxLength); }

// Out-of-range lengths are clamped, not refused: 300 becomes 255 and -1 becomes 0. Padding zeros
// count towards Length, though a reader of GetPChar stops at the first one.
void SString::SetLength(int n) { text_.resize(static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kMaxLength))), '\0'); }

void NSString::SetString(std::string_view) { throw EListError(kInvalidPropertyValueError); }

void NSString::SetLength(int) { throw EListError(kReadOnlyPropertyError); }

// ---------------------------------------------------------------------------------------------
// THStrings

namespace {

// Begin and end of one update, also when the work in between throws.
class UpdateScope {
 public:
  explicit UpdateScope(THStrings& list) : list_(list) { list_.BeginUpdate(); }
  // EndUpdate can call an OnChange handler that throws. Destructors are noexcept by default, so
  // without noexcept(false) that exception would end the program.
  ~UpdateScope() noexcept(false) { list_.EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  THStrings& list_;
};

// The text up to its first zero byte or ^Z.
std::string_view TextBeforeEnd(std::string_view text) {
  // The explicit length 2 is needed: built from the literal alone, the view would end at its
  // leading zero byte and be empty.
  const size_t end = text.find_first_of(std::string_view("\0\x1A", 2));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// Splits at LF, CR or CR LF; a last line without an end counts. Lines longer than `maxLine`
// throw "Line too long" when `maxLine` is given.
std::vector<std::string_view> SplitLines(std::string_view text, size_t maxLine = std::string_view::npos) {
  // The results are views into `text`, which must outlive them. "a\r\n\r\nb" gives "a", "" and
  // "b"; an end of line at the very end of the text adds no empty line.
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    if (end - pos > maxLine) throw EListError(kLineTooLongError);
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    // CR is skipped before LF, so CR LF counts as one end, while LF CR counts as two and yields an
    // empty line between them.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

}  // namespace

void* THStrings::GetObject(int) const { return nullptr; }

void THStrings::Put(int index, std::string_view s) {
  void* object = GetObject(index);
  // Copied because `s` may view the very string that Delete is about to free.
  const std::string text(s);
  UpdateScope update(*this);
  Delete(index);
  InsertObject(index, text, object);
}

void THStrings::PutObject(int, void*) {}

void THStrings::PutPChar(int index, const char* text) { Put(index, text ? text : ""); }

int THStrings::Add(std::string_view s) {
  const int index = GetCount();
  Insert(index, s);
  return index;
}

// On a sorted list that ignores duplicates, Add returns the index of the existing equal string, so
// that item's object is replaced by `object`.
int THStrings::AddObject(std::string_view s, void* object) {
  const int index = Add(s);
  PutObject(index, object);
  return index;
}

void THStrings::AddStrings(const THStrings& other) {
  UpdateScope update(*this);
  // The count is taken before adding, so a list added to itself does not chase its own growing
  // end.
  const int count = other.GetCount();
  for (int i = 0; i < count; ++i) AddObject(other.Get(i), other.GetObject(i));
}

int THStrings::AddPChar(const char* text) { return Add(text ? text : ""); }

void THStrings::Assign(const THStrings& source) {
  // Without this check, Clear would empty the source before it is copied.
  if (&source == this) return;
  UpdateScope update(*this);
  Clear();
  AddStrings(source);
}

void THStrings::Exchange(int a, int b) {
  const std::string textA = Get(a);
  void* objectA = GetObject(a);
  UpdateScope update(*this);
  // Put keeps the object already at the index, so each Put is followed by a PutObject. The text
  // and object of `a` were saved beforehand because this overwrites them.
  Put(a, Get(b));
  PutObject(a, GetObject(b));
  Put(b, textA);
  PutObject(b, objectA);
}

std::string THStrings::GetText() const {
  std::string text;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const std::string line = Get(i);
    // The 2 is for CR LF, the 1 for the terminating zero. With 65500 bytes collected, a line of 17
    // still fits (65520) and one of 18 does not. The loop goes on, so a shorter later line can
    // still get in.
    if (text.size() + line.size() + 2 + 1 > kMaxTextSize) continue;
    text += line;
    text += "\r\n";
  }
  return text;
}

int THStrings::IndexOf(std::string_view s) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (SameText(Get(i), s)) return i;
  return -1;
}

void THStrings::LoadFromStream(std::istream& in) {
  std::string content;
  char buffer[kStreamBufferSize];
  // The last, partly filled block makes read fail yet leaves gcount above 0, so the second test is
  // what keeps the tail of the stream.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::string_view piece(buffer, static_cast<size_t>(in.gcount()));
    content += piece;
    if (piece.find_first_of(std::string_view("\0\x1A", 2)) != std::string_view::npos) break;  // the end of the text
  }
  // Reaching the end of the stream is no failure of the load.
  if (in.eof() && !in.bad()) in.clear(std::ios::eofbit);
  // Every line is checked before the list is touched, so a bad stream loses nothing.
  const auto lines = SplitLines(TextBeforeEnd(content), kStreamBufferSize);
  UpdateScope update(*this);
  Clear();
  for (const auto line : lines) Add(CutTo(line, SString::kMaxLength));
}

void THStrings::Move(int from, int to) {
  if (from == to) return;
  const int count = GetCount();
  // Both checked first: a refused target must not cost the moved string.
  if (from < 0 || from >= count || to < 0 || to >= count) throw EListError(kListIndexError);
  const std::string text = Get(from);
  void* object = GetObject(from);
  UpdateScope update(*this);
  // `to` is the final index and needs no correction for the removal: moving 1 to 3 in A B C D
  // first gives A C D, then A C D B.
  Delete(from);
  InsertObject(to, text, object);
}

void THStrings::SaveToStream(std::ostream& out) const {
  std::string piece;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    piece += Get(i);
    piece += "\r\n";
    // Lines are gathered and written in blocks of at least 4096 bytes; the write after the loop
    // delivers the remainder.
    if (piece.size() >= kStreamBufferSize) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      piece.clear();
    }
  }
  out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

// `text` must not point into this list: the split lines are views of it and are read after Clear
// has freed the old items.
void THStrings::SetText(std::string_view text) {
  const auto lines = SplitLines(TextBeforeEnd(text));
  UpdateScope update(*this);
  Clear();
  for (const auto line : lines) Add(CutTo(line, SString::kMaxLength));
}

// Searching for nullptr finds the first item without an object.
int THStrings::IndexOfObject(const void* object) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void THStrings::InsertObject(int index, std::string_view s, void* object) {
  Insert(index, s);
  PutObject(index, object);
}

void THStrings::BeginUpdate() {
  // Called while the counter is still 0, since Changing stays silent otherwise. If a handler
  // throws here, the counter has not been raised and no EndUpdate is owed.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void THStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  // The counter drops first, so that Changed sees 0 and reports the whole update once. Inner ends
  // of nested updates report nothing.
  if (--updateCount_ == 0) SetUpdateState(false);
}

void THStrings::SetUpdateState(bool) {}

// ---------------------------------------------------------------------------------------------
// THCustomStringList

struct THCustomStringList::Item {
  std::unique_ptr<SString> holder;
  void* object = nullptr;
};

THCustomStringList::~THCustomStringList() {
  // Handlers are dropped and FreeItems is used in place of Clear, so no callback meets a list that
  // is being destroyed.
  OnChange = nullptr;
  OnChanging = nullptr;
  FreeItems();
}

void THCustomStringList::FreeItems() {
  for (void* item : items_) delete static_cast<Item*>(item);
  items_.Clear();
}

// A bad index throws inside Get, before the null result could be dereferenced.
THCustomStringList::Item& THCustomStringList::ItemAt(int index) const { return *items_.GetAs<Item>(index); }

// Gives the whole held text, whereas Get returns at most 255 characters of an NSString. The view
// lasts only until the item's text is replaced or the item deleted.
std::string_view THCustomStringList::TextAt(int index) const { return ItemAt(index).holder->View(); }

void THCustomStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Must come before the flag is set, because Sort returns at once on a list marked sorted.
  // Switching sorting off keeps the present order.
  if (sorted) Sort();
  sorted_ = sorted;
}

std::string THCustomStringList::Get(int index) const { return ItemAt(index).holder->GetString(); }

void* THCustomStringList::GetObject(int index) const { return ItemAt(index).object; }

const char* THCustomStringList::GetPChar(int index) const { return ItemAt(index).holder->GetPChar(); }

void THCustomStringList::Put(int index, std::string_view s) {
  Changing();
  if (sorted_) throw EListError(kSortedListError);
  ReplaceItem(index, CutTo(s, SString::kMaxLength));
}

void THCustomStringList::PutPChar(int index, const char* text) {
  Changing();
  if (sorted_) throw EListError(kSortedListError);
  ReplaceItem(index, text ? text : "");
}

void THCustomStringList::ReplaceItem(int index, std::string_view text) {
  Item& item = ItemAt(index);
  // The new holder copies the text before the old one is released, so `text` may come from this
  // same item. The object stays attached.
  item.holder = NewHolder(text);
  Changed();
}

void THCustomStringList::PutObject(int index, void* object) {
  // The index is checked before Changing, so a bad one raises no event. Sorted lists allow this
  // call, as the order depends on the text alone.
  Item& item = ItemAt(index);
  Changing();
  item.object = object;
  Changed();
}

int THCustomStringList::Add(std::string_view s) { return AddItem(CutTo(s, SString::kMaxLength)); }

// Passes the text on uncut, so with NSString holders it is kept at full length; Add cuts to 255
// characters whatever the holder.
int THCustomStringList::AddPChar(const char* text) { return AddItem(text ? text : ""); }

int THCustomStringList::AddItem(std::string_view text) {
  // Searched for as the holder will keep it.
  auto holder = NewHolder(text);
  int index = GetCount();
  // A sorted list is mostly filled in ascending order: a string after the last goes at the end
  // without a search.
  if (sorted_ && index > 0 && lstrcmpi(TextAt(index - 1), holder->View()) >= 0) {
    index = 0;
    if (Find(holder->View(), index)) {
      // An ignored duplicate returns before InsertHolder, so no event is raised.
      if (duplicates_ == TDuplicates::Ignore) return index;
      if (duplicates_ == TDuplicates::Error) throw EListError(kDuplicateStringError);
    }
  }
  InsertHolder(index, std::move(holder));
  return index;
}

void THCustomStringList::InsertItem(int index, std::string_view text) { InsertHolder(index, NewHolder(text)); }

void THCustomStringList::InsertHolder(int index, std::unique_ptr<SString> holder) {
  Changing();
  auto item = std::make_unique<Item>();
  item->holder = std::move(holder);
  // Insert may throw on a bad index or lack of memory, so the unique_ptr gives up the item only
  // once the array holds it.
  items_.Insert(index, item.get());
  item.release();
  Changed();
}

void THCustomStringList::Insert(int index, std::string_view s) {
  if (sorted_) {
    Changing();
    throw EListError(kSortedListError);
  }
  InsertItem(index, CutTo(s, SString::kMaxLength));
}

void THCustomStringList::InsertPChar(int index, const char* text) {
  if (sorted_) {
    Changing();
    throw EListError(kSortedListError);
  }
  InsertItem(index, text ? text : "");
}

void THCustomStringList::Clear() {
  if (GetCount() == 0) return;
  Changing();
  FreeItems();
  Changed();
}

void THCustomStringList::Delete(int index) {
  // Resolved first so that a bad index throws before OnChanging. The pointer is used again after
  // that event, so a handler must not remove the item.
  Item* item = &ItemAt(index);
  Changing();
  items_.Delete(index);
  delete item;
  Changed();
}

void THCustomStringList::Exchange(int a, int b) {
  if (a < 0 || a >= GetCount() || b < 0 || b >= GetCount()) throw EListError(kListIndexError);
  Changing();
  items_.Exchange(a, b);
  Changed();
}

int THCustomStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return THStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

void THCustomStringList::Move(int from, int to) {
  if (from == to) return;
  if (sorted_) {
    Changing();
    throw EListError(kSortedListError);
  }
  const int count = GetCount();
  if (from < 0 || from >= count || to < 0 || to >= count) throw EListError(kListIndexError);
  Changing();
  // The same Item pointer is taken out and put back, so its holder and object are never copied or
  // freed.
  void* item = items_.Get(from);
  items_.Delete(from);
  items_.Insert(to, item);
  Changed();
}

// Needs the items in lstrcmpi order. For "b" in a, b, b, b, c the first probe hits index 2. With
// Accept the search goes on to the left and ends at 1, the first equal item; otherwise it stops at
// 2.
bool THCustomStringList::Find(std::string_view s, int& index) const {
  bool found = false;
  int low = std::clamp(index, 0, GetCount());
  int high = GetCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = lstrcmpi(TextAt(middle), s);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        found = true;
        // With high already at middle - 1, this ends the loop and leaves the match in `index`.
        if (duplicates_ != TDuplicates::Accept) low = middle;
      }
    }
  }
  index = low;
  return found;
}

bool THCustomStringList::FindPrefix(std::string_view prefix, int& index) const {
  bool found = false;
  int low = std::clamp(index, 0, GetCount());
  int high = GetCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    // Only the leading characters are compared. For "ap" in ant, apple, apricot, bean the probe at
    // 1 matches, the one at 0 is lower, and the result is 1.
    const int order = lstrcmpi(TextAt(middle).substr(0, prefix.size()), prefix);
    if (order < 0) {
      low = middle + 1;
    } else {
      // On a match the search goes on to the left, to the first item with the prefix.
      high = middle - 1;
      if (order == 0) found = true;
    }
  }
  index = low;
  return found;
}

bool THCustomStringList::FindLinear(std::string_view s, int& index) const {
  // A negative start counts as 0. To find the next match, call again with the last index plus 1.
  for (int i = std::max(index, 0); i < GetCount(); ++i) {
    if (lstrcmpi(TextAt(i), s) == 0) {
      index = i;
      return true;
    }
  }
  return false;
}

bool THCustomStringList::FindPrefixLinear(std::string_view prefix, int& index) const {
  for (int i = std::max(index, 0); i < GetCount(); ++i) {
    if (StartsWithText(TextAt(i), prefix)) {
      index = i;
      return true;
    }
  }
  return false;
}

void THCustomStringList::Sort() {
  const int count = GetCount();
  if (sorted_ || count < 2) return;
  Changing();
  // The gap halves down to 1, for ten items 5, 2, 1; the final pass is a plain insertion sort,
  // which guarantees the order. Equal strings may change their relative places.
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < count; ++i) {
      // Swaps in the pointer array directly, since the list's own Exchange would raise events for
      // every swap.
      for (int j = i - gap; j >= 0 && lstrcmpi(TextAt(j), TextAt(j + gap)) > 0; j -= gap) items_.Exchange(j, j + gap);
    }
  }
  Changed();
}

void THCustomStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange();
}

void THCustomStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging();
}

// One update thus gives one OnChanging and one OnChange, even when nothing was altered in between.
void THCustomStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

std::unique_ptr<SString> THStringList::NewHolder(std::string_view text) const { return std::make_unique<SString>(text); }

std::unique_ptr<SString> THEStringList::NewHolder(std::string_view text) const {
  if (shortStrings_) return std::make_unique<SString>(text);
  // A view need not end in a zero byte, hence the temporary string. NSString copies from it before
  // it is gone, and a zero byte inside the text ends what is kept.
  return std::make_unique<NSString>(std::string(text).c_str());
}

}  // namespace kb
