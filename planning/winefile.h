#pragma once
// The wine list's file, WINE.LST in the program folder: the user's cellar book of up to 200
// wines. The file is a run of 619-byte records. Record 0 is a header of zero bytes, written when
// the file is made and otherwise unused; records 1 to n are the wines in the order they were
// added (a removal closes the gap).
//
// Wine record (texts are null-terminated and padded with zero bytes):
//
// | offset | size | meaning                                                         |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 41   | name, at most 40 characters                                     |
// | 41     | 21   | colour, at most 20 characters                                   |
// | 62     | 5    | vintage year as decimal digits, at most 4                       |
// | 67     | 41   | type, at most 40 characters                                     |
// | 108    | 4    | bottles in stock as decimal digits, at most 3                   |
// | 112    | 5    | peak year as decimal digits, at most 4                          |
// | 117    | 401  | serving suggestions, at most 400 characters, CR LF line breaks  |
// | 518    | 101  | reserved, zero bytes                                            |
//
// The three number fields hold the leading number of what was typed, written back in decimal;
// an empty or non-numeric entry is stored as "0", and a value of 0 or less shows as empty.
//
// A damaged file is read as far as it is whole: a text without its zero byte is cut at its
// field's maximum, a short last record ends the list, and records beyond the first 200 wines
// are kept in the file untouched. Every change goes to a copy of the file that replaces it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kb::planning {

inline constexpr size_t kWineRecordSize = 619;
inline constexpr int kWineLimit = 200;
inline constexpr char kWineFileName[] = "WINE.LST";

inline constexpr size_t kWineNameMax = 40;
inline constexpr size_t kWineColourMax = 20;
inline constexpr size_t kWineYearMax = 4;
inline constexpr size_t kWineTypeMax = 40;
inline constexpr size_t kWineBottlesMax = 3;
inline constexpr size_t kWinePeakYearMax = 4;
inline constexpr size_t kWineSuggestionsMax = 400;

struct TWineRecord {
  std::string name;
  std::string colour;
  std::string year;
  std::string type;
  std::string bottles;
  std::string peakYear;
  std::string suggestions;

  bool operator==(const TWineRecord&) const = default;
};

// The 619 bytes of a record (reserved bytes zero) and back. Decoding takes the first 619 bytes
// of `data`; fewer than that gives false.
Bytes EncodeWine(const TWineRecord& wine);
bool DecodeWine(std::span<const uint8_t> data, TWineRecord& wine);

// A number field as stored: the leading number of `typed` in decimal, "0" when there is none.
std::string NormaliseWineNumber(std::string_view typed);
// A stored number field as shown: empty for a value of 0 or less.
std::string WineNumberForDisplay(std::string_view stored);

// The wine's line in the list: trimmed name, a blank, trimmed type, a blank, and the year when
// it is above 0.
std::string WineListLine(const TWineRecord& wine);

// The open wine list file. Records are numbered from 0 (the header).
class TWineFile {
 public:
  // Opens `path` for reading and writing; a missing file is made with its header record. False
  // when the file can be neither opened nor made. An existing file that cannot be opened for
  // writing is never replaced.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return open_; }

  // Whole records in the file, the header included.
  int RecordCount() const { return static_cast<int>(content_.size() / kWineRecordSize); }
  // False for a record the file does not hold whole.
  bool ReadRecord(int number, TWineRecord& wine) const;
  // Writes record `number` (1 or above) and replaces the file. Past the last record the file
  // grows to it with zero records; a short tail that held no whole record gives way. False, and
  // nothing changed, when the file cannot be written.
  bool WriteRecord(int number, const TWineRecord& wine);
  // Removes record `number` (1 or above): every record after it moves one place down and the
  // file is one record shorter. False, and nothing changed, when the file cannot be written.
  bool RemoveRecord(int number);

 private:
  bool Store(const Bytes& content);

  std::filesystem::path path_;
  Bytes content_;
  bool open_ = false;
};

}  // namespace kb::planning
