#pragma once
// The exceptions of the list classes and the bit array, with their texts. Nothing below them
// catches these; the program catches them once, at the top of event dispatch, and shows the text.
#include <stdexcept>
#include <string>

namespace kb {

inline constexpr char kListIndexError[] = "List index out of bounds";
inline constexpr char kDuplicateStringError[] = "String list does not allow duplicates";
inline constexpr char kSortedListError[] = "Operation not allowed on sorted string list";
inline constexpr char kLineTooLongError[] = "Line too long";
inline constexpr char kInvalidPropertyValueError[] = "Invalid property value";
inline constexpr char kReadOnlyPropertyError[] = "Property is read-only";

// An index or list error of THList, the string lists and the string holders.
class EListError : public std::runtime_error {
 public:
  explicit EListError(const std::string& text) : std::runtime_error(text) {}
};

// The string-list flavour is the same error.
using EStringListError = EListError;

// An index out of range in TBits: "Index (n) for TBits.<operation> out of range."
class EBitsError : public std::runtime_error {
 public:
  EBitsError(long long index, const char* operation)
      : std::runtime_error("Index (" + std::to_string(index) + ") for TBits." + operation + " out of range.") {}
};

}  // namespace kb
