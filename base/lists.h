#pragma once
// Lists with 32-bit counts and indices.
//
//   THList         a list of pointers (not owned); its capacity grows by Delta, or 4, 8, 16, 32, 48, ...
//   THStrings      the string-list interface: add, insert, delete, move, search, text and streams
//   THStringList   short strings (at most 255 characters), each with an attached object
//   THEStringList  the same, its items held by SString (short) or NSString (null-terminated) holders
//
// Strings are Windows-1252 bytes. Attached objects are not owned by the lists. The sorted order
// and every search use kb::lstrcmpi. Index and list errors throw EListError (base/errors.h).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace kb {

// ---------------------------------------------------------------------------------------------
// Pointer lists

class THAbstractList {
 public:
  THAbstractList() = default;
  virtual ~THAbstractList() = default;
  THAbstractList(const THAbstractList&) = delete;
  THAbstractList& operator=(const THAbstractList&) = delete;

  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(items_.size()); }
  int Delta() const { return delta_; }

  // Count and Capacity 0; the item array is released.
  void Clear();
  // Appends; returns the item's index.
  int Add(void* item);
  // index 0..Count; the entries from index up move up by one.
  void Insert(int index, void* item);
  // index 0..Count - 1; the entries above move down by one.
  void Delete(int index);
  void* Get(int index) const;
  void Put(int index, void* item);
  void Exchange(int a, int b);
  // Grows when full; returns the list.
  THAbstractList& Expand();
  // n >= Count; new entries are nil, 0 releases the array.
  void SetCapacity(int n);
  // n >= 0; entries between the old and the new Count are nil.
  void SetCount(int n);
  // The growth step; 0 grows automatically.
  void SetDelta(int n);
  // The first index holding `item`, -1 when absent.
  int IndexOf(const void* item) const;

  template <class T>
  T* GetAs(int index) const { return static_cast<T*>(Get(index)); }
  void* const* begin() const { return items_.data(); }
  void* const* end() const { return items_.data() + count_; }

 protected:
  // Capacity grows by Delta, or by 16 above 8, by 8 above 4, else by 4.
  virtual void Grow();
  // Throws EListError "List index out of bounds".
  virtual void Error() const;

 private:
  bool GrowWhenFull();

  std::vector<void*> items_;  // Capacity entries; those at Count and above are nil
  int count_ = 0;
  int delta_ = 0;
};

class THList : public THAbstractList {};

// `pointer` moved `offset` bytes further into the same block.
inline void* HugeOffset(void* pointer, int32_t offset) { return static_cast<char*>(pointer) + offset; }

// ---------------------------------------------------------------------------------------------
// String holders

// A short string of at most 255 characters.
class SString {
 public:
  static constexpr size_t kMaxLength = 255;

  SString() = default;
  explicit SString(std::string_view text) { SString::SetString(text); }
  virtual ~SString() = default;

  // The characters as a null-terminated text (never nullptr).
  virtual const char* GetPChar() const { return text_.c_str(); }
  // Takes the text up to its zero byte (nullptr = empty), cut to 255 characters.
  virtual void SetPChar(const char* text);
  virtual std::string GetString() const { return text_; }
  // Cut to 255 characters.
  virtual void SetString(std::string_view text);
  virtual int Length() const { return static_cast<int>(text_.size()); }
  // Cuts, or pads with zero bytes, to n (0..255) characters.
  virtual void SetLength(int n);

  // The held text, for comparisons.
  std::string_view View() const { return text_; }

 protected:
  std::string text_;
};

// A null-terminated text of any length. The holder keeps its own copy of the text.
class NSString : public SString {
 public:
  NSString() = default;
  explicit NSString(const char* text) { NSString::SetPChar(text); }

  const char* GetPChar() const override { return text_.c_str(); }
  void SetPChar(const char* text) override { text_ = text ? text : ""; }
  // At most the first 255 characters.
  std::string GetString() const override { return text_.substr(0, kMaxLength); }
  // Throws EListError "Invalid property value".
  void SetString(std::string_view text) override;
  int Length() const override { return static_cast<int>(text_.size()); }
  // Throws EListError "Property is read-only".
  void SetLength(int n) override;
};

// ---------------------------------------------------------------------------------------------
// String lists

class THStrings {
 public:
  THStrings() = default;
  virtual ~THStrings() = default;
  THStrings(const THStrings&) = delete;
  THStrings& operator=(const THStrings&) = delete;

  virtual std::string Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual void* GetObject(int index) const;  // nil unless a list keeps objects
  virtual const char* GetPChar(int index) const = 0;
  // Keeps the object: Delete, then insert the new text with it.
  virtual void Put(int index, std::string_view s);
  virtual void PutObject(int index, void* object);  // ignored unless a list keeps objects
  virtual void PutPChar(int index, const char* text);

  // Insert(Count, s); returns the index the string landed at.
  virtual int Add(std::string_view s);
  virtual int AddObject(std::string_view s, void* object);
  // Every string and object of `other`, within one update.
  virtual void AddStrings(const THStrings& other);
  virtual int AddPChar(const char* text);
  // Within one update: Clear, then AddStrings(source).
  virtual void Assign(const THStrings& source);
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Exchange(int a, int b);
  // Every line followed by CR LF; lines that would take the text (with its terminating zero)
  // beyond kMaxTextSize bytes are left out.
  virtual std::string GetText() const;
  // Linear, in the lstrcmpi order; -1 when absent.
  virtual int IndexOf(std::string_view s) const;
  virtual void Insert(int index, std::string_view s) = 0;
  virtual void InsertPChar(int index, const char* text) = 0;
  // Lines as in SetText. A line longer than kStreamBufferSize throws EListError "Line too long",
  // and then the list is left as it was.
  virtual void LoadFromStream(std::istream& in);
  // Both indices 0..Count - 1; the string and its object move from `from` to `to`.
  virtual void Move(int from, int to);
  // Every line followed by CR LF.
  virtual void SaveToStream(std::ostream& out) const;
  // Within one update: Clear, then one Add per line. Lines end at LF, CR or CR LF, the text at a
  // zero byte or ^Z; lines are cut to 255 characters.
  virtual void SetText(std::string_view text);

  int Count() const { return GetCount(); }
  int IndexOfObject(const void* object) const;
  void InsertObject(int index, std::string_view s, void* object);
  template <class T>
  T* GetObjectAs(int index) const { return static_cast<T*>(GetObject(index)); }

  // A counter; SetUpdateState(true) on the first begin, (false) on the last end.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  static constexpr size_t kMaxTextSize = 65520;
  static constexpr size_t kStreamBufferSize = 4096;

 protected:
  virtual void SetUpdateState(bool updating);

 private:
  int updateCount_ = 0;
};

enum class TDuplicates : uint8_t { Ignore = 0, Accept = 1, Error = 2 };

// The common body of THStringList and THEStringList: a THList of items, each a string holder and
// an attached object, kept in the lstrcmpi order while Sorted.
class THCustomStringList : public THStrings {
 public:
  ~THCustomStringList() override;

  // Called before and after every change, unless an update is in progress.
  std::function<void()> OnChange;
  std::function<void()> OnChanging;

  bool Sorted() const { return sorted_; }
  // Sorting on first.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  // The growth step of the item list.
  void SetDelta(int n) { items_.SetDelta(n); }

  std::string Get(int index) const override;
  int GetCount() const override { return items_.Count(); }
  void* GetObject(int index) const override;
  const char* GetPChar(int index) const override;
  void Put(int index, std::string_view s) override;
  void PutObject(int index, void* object) override;
  void PutPChar(int index, const char* text) override;
  // Unsorted: appended. Sorted: at its place; an existing string is returned (Ignore), throws
  // "String list does not allow duplicates" (Error) or is added before the equal ones (Accept).
  int Add(std::string_view s) override;
  int AddPChar(const char* text) override;
  void Clear() override;
  void Delete(int index) override;
  void Exchange(int a, int b) override;
  int IndexOf(std::string_view s) const override;
  // On a sorted list these throw "Operation not allowed on sorted string list" (after OnChanging).
  void Insert(int index, std::string_view s) override;
  void InsertPChar(int index, const char* text) override;
  // The item itself moves, text and object intact; refused on a sorted list.
  void Move(int from, int to) override;

  // Binary search from `index` (normally 0). Returns found; `index` is then the item's index
  // (the first equal one with Duplicates Accept), otherwise the insertion position.
  virtual bool Find(std::string_view s, int& index) const;
  // The same on each item's first prefix.size() characters; when found, `index` is the first item
  // that begins with `prefix`, otherwise the position where it would go.
  virtual bool FindPrefix(std::string_view prefix, int& index) const;
  // Scans from `index` for an equal item / an item beginning with `prefix`; `index` is set only
  // when found.
  virtual bool FindLinear(std::string_view s, int& index) const;
  virtual bool FindPrefixLinear(std::string_view prefix, int& index) const;
  bool Search(std::string_view s, int& index) const { return sorted_ ? Find(s, index) : FindLinear(s, index); }
  bool SearchPrefix(std::string_view prefix, int& index) const {
    return sorted_ ? FindPrefix(prefix, index) : FindPrefixLinear(prefix, index);
  }
  // Shell sort in the lstrcmpi order; nothing while Sorted or below two items.
  virtual void Sort();

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool updating) override;
  // The holder a new item keeps its text in.
  virtual std::unique_ptr<SString> NewHolder(std::string_view text) const = 0;

 private:
  struct Item;
  Item& ItemAt(int index) const;
  std::string_view TextAt(int index) const;
  int AddItem(std::string_view text);
  void InsertItem(int index, std::string_view text);
  void InsertHolder(int index, std::unique_ptr<SString> holder);
  void ReplaceItem(int index, std::string_view text);
  void FreeItems();

  THList items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::Ignore;
};

// Items are short strings of at most 255 characters.
class THStringList : public THCustomStringList {
 protected:
  std::unique_ptr<SString> NewHolder(std::string_view text) const override;
};

// Items are held by SString holders (ShortStrings() true, the default) or NSString holders, which
// keep null-terminated texts of any length; the choice applies to items made after it.
class THEStringList : public THCustomStringList {
 public:
  bool ShortStrings() const { return shortStrings_; }
  void SetShortStrings(bool shortStrings) { shortStrings_ = shortStrings; }

 protected:
  std::unique_ptr<SString> NewHolder(std::string_view text) const override;

 private:
  bool shortStrings_ = true;
};

}  // namespace kb
