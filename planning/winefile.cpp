/*
 * Turns wines into fixed-size records and back, and keeps the whole wine file in memory while it
 * is open. Reads are decoded from that memory copy, content_. A write or a removal builds a
 * changed copy and passes it to Store, which replaces the file on disk before content_ takes the
 * new bytes. Changes need a successful Open first, since it sets the path that Store writes to.
 */
#include "winefile.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "base/text.h"
#include "engine/datafile.h"

namespace kb::planning {
namespace {

// Field sizes in stored order; each holds its maximum and the zero byte.
constexpr size_t kNameField = kWineNameMax + 1;
constexpr size_t kColourField = kWineColourMax + 1;
constexpr size_t kYearField = kWineYearMax + 1;
constexpr size_t kTypeField = kWineTypeMax + 1;
constexpr size_t kBottlesField = kWineBottlesMax + 1;
constexpr size_t kPeakYearField = kWinePeakYearMax + 1;
constexpr size_t kSuggestionsField = kWineSuggestionsMax + 1;
constexpr size_t kReservedField = 101;
// 41 + 21 + 5 + 41 + 4 + 5 + 401 + 101 = 619. A changed maximum stops the build here instead of
// shifting the later fields of existing files.
static_assert(kNameField + kColourField + kYearField + kTypeField + kBottlesField + kPeakYearField +
                  kSuggestionsField + kReservedField ==
              kWineRecordSize);

}  // namespace

// The order of these calls is the file layout, and DecodeWine must read the fields in the same
// order.
Bytes EncodeWine(const TWineRecord& wine) {
  Bytes out;
  out.reserve(kWineRecordSize);
  ByteWriter writer(out);
  writer.CString(wine.name, kNameField);
  writer.CString(wine.colour, kColourField);
  writer.CString(wine.year, kYearField);
  writer.CString(wine.type, kTypeField);
  writer.CString(wine.bottles, kBottlesField);
  writer.CString(wine.peakYear, kPeakYearField);
  writer.CString(wine.suggestions, kSuggestionsField);
  writer.Zeros(kReservedField);
  return out;
}

bool DecodeWine(std::span<const uint8_t> data, TWineRecord& wine) {
  // Too little data leaves `wine` untouched. Extra data is normal: ReadRecord passes everything
  // from the record to the end of the file.
  if (data.size() < kWineRecordSize) return false;
  ByteReader reader(data.first(kWineRecordSize));
  // A field without its zero byte is cut at its maximum rather than run into the next one.
  wine.name = CutTo(reader.CString(kNameField), kWineNameMax);
  wine.colour = CutTo(reader.CString(kColourField), kWineColourMax);
  wine.year = CutTo(reader.CString(kYearField), kWineYearMax);
  wine.type = CutTo(reader.CString(kTypeField), kWineTypeMax);
  wine.bottles = CutTo(reader.CString(kBottlesField), kWineBottlesMax);
  wine.peakYear = CutTo(reader.CString(kPeakYearField), kWinePeakYearMax);
  wine.suggestions = CutTo(reader.CString(kSuggestionsField), kWineSuggestionsMax);
  return reader.ok();
}

std::string NormaliseWineNumber(std::string_view typed) { return LongToStr(PCharToLong(typed)); }

std::string WineNumberForDisplay(std::string_view stored) {
  // The number only decides; the stored text itself is returned, so "0" gives an empty text and
  // "1998" comes back as it is.
  return PCharToLong(stored) > 0 ? std::string(stored) : std::string();
}

std::string WineListLine(const TWineRecord& wine) {
  return TrimStr(wine.name) + " " + TrimStr(wine.type) + " " + WineNumberForDisplay(wine.year);
}

bool TWineFile::Open(const std::filesystem::path& path) {
  Close();
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    // Only a file that opens for writing is taken; one that does not is left alone, never
    // replaced by an empty list.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return false;
    std::fclose(file);
    if (!engine::ReadWholeFile(path, content_)) return false;
  } else {
    const Bytes header(kWineRecordSize, 0);
    if (!engine::ReplaceFile(path, header)) return false;
    content_ = header;
  }
  path_ = path;
  open_ = true;
  return true;
}

void TWineFile::Close() {
  content_.clear();
  path_.clear();
  open_ = false;
}

bool TWineFile::ReadRecord(int number, TWineRecord& wine) const {
  if (number < 0 || number >= RecordCount()) return false;
  return DecodeWine(std::span<const uint8_t>(content_).subspan(static_cast<size_t>(number) * kWineRecordSize), wine);
}

bool TWineFile::WriteRecord(int number, const TWineRecord& wine) {
  // Record 0 is the header, so it can be neither written here nor removed below.
  if (!open_ || number < 1) return false;
  const Bytes record = EncodeWine(wine);
  const size_t at = static_cast<size_t>(number) * kWineRecordSize;
  Bytes next = content_;
  if (number < RecordCount()) {
    std::copy(record.begin(), record.end(), next.begin() + static_cast<ptrdiff_t>(at));
  } else {
    // The resize pads or cuts. With 619 bytes, writing record 3 pads to 1857 and ends at 2476;
    // with 1300 bytes, writing record 2 first cuts the 62-byte tail back to 1238.
    next.resize(at);
    next.insert(next.end(), record.begin(), record.end());
  }
  return Store(next);
}

bool TWineFile::RemoveRecord(int number) {
  if (!open_ || number < 1 || number >= RecordCount()) return false;
  const auto at = static_cast<ptrdiff_t>(static_cast<size_t>(number) * kWineRecordSize);
  Bytes next = content_;
  // Exactly one record goes, so a short tail behind the last whole record moves down with the
  // rest.
  next.erase(next.begin() + at, next.begin() + at + static_cast<ptrdiff_t>(kWineRecordSize));
  return Store(next);
}

bool TWineFile::Store(const Bytes& content) {
  // The disk comes first: if replacing fails, content_ still matches the old file.
  if (!engine::ReplaceFile(path_, content)) return false;
  content_ = content;
  return true;
}

}  // namespace kb::planning
