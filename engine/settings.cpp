/*
 * Holds the program's settings in one shared record and moves it to and from the start of a data
 * file in the program folder, where lookup tables are stored too. ReadSettings must come first: it
 * sets the path and opens the shared file handle that the other functions use. Decoding keeps the
 * raw bytes as an image beside the fields, and encoding writes the fields over that image, so
 * bytes without a field survive a save. Decoder and encoder use the same offsets and must be
 * changed together.
 */
#include "settings.h"

#include "engine/datafile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/datafile.h"
#include "platform/progfolder.h"

namespace kb::engine {
namespace {

constexpr char kSettingsFileName[] = "KETLBARD.DAT";

// Stored slot of each lookup kind's directory entry.
constexpr std::array<int, kLookupKindCount> kLookupSlotOfKind = {0, 3, 4, 2, 1};

// Owns the one open handle. Close sets it to null, so closing twice, or closing and then
// destroying, does no harm.
struct SettingsFile {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  bool writable = false;

  bool Open() {
    Close();
    // Neither mode creates a missing file. When update access is refused the file is opened for
    // reading only, and `writable` then makes WriteSettings refuse.
    file = std::fopen(path.c_str(), "r+b");
    writable = file != nullptr;
    if (file == nullptr) file = std::fopen(path.c_str(), "rb");
    return file != nullptr;
  }
  void Close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
  ~SettingsFile() { Close(); }
};

SettingsFile& TheFile() {
  static SettingsFile file;
  return file;
}

// Any non-zero byte counts as true and is written back as 1.
bool Flag(ByteReader& in) { return in.U8() != 0; }

}  // namespace

// Kinds outside 0 to 4 are clamped, then mapped to their stored slot: kind 1 uses slot 3, and kind
// 7 becomes kind 4, which uses slot 1.
LookupTableEntry& SettingsRecord::LookupEntryOf(int kind) {
  return lookupDirectory[static_cast<size_t>(kLookupSlotOfKind[static_cast<size_t>(std::clamp(kind, 0, 4))])];
}

const LookupTableEntry& SettingsRecord::LookupEntryOf(int kind) const {
  return lookupDirectory[static_cast<size_t>(kLookupSlotOfKind[static_cast<size_t>(std::clamp(kind, 0, 4))])];
}

// Fields are read from the image and not from `data`, so short or null input cannot cause a read
// past its end; bytes it does not cover keep the image's initial values. Each Seek jumps over
// bytes that have no field and remain only in the image.
SettingsRecord DecodeSettings(const uint8_t* data, size_t size) {
  SettingsRecord r;
  if (data != nullptr && size > 0) std::memcpy(r.image.data(), data, std::min(size, kSettingsRecordSize));
  ByteReader in(r.image.data(), r.image.size());
  in.Seek(81);
  r.measurementSystem = in.U8();
  in.Seek(88);
  for (auto& entry : r.lookupDirectory) {
    entry.offset = in.I32();
    entry.length = in.U16();
  }
  r.displayIngredients = Flag(in);
  r.fontName = in.PString(31);
  r.fontSize = in.I16();
  r.fontItalic = Flag(in);
  r.fontUnderline = Flag(in);
  r.fontBold = Flag(in);
  r.fontColor = in.I32();
  in.Seek(170);
  r.customPageSize = Flag(in);
  r.pageInCentimetres = Flag(in);
  r.customPageWidth = in.Real();
  r.customPageHeight = in.Real();
  r.leftMargin = in.Real();
  r.rightMargin = in.Real();
  r.topMargin = in.Real();
  r.bottomMargin = in.Real();
  // Two flags at 170 and six 6-byte reals from 172 put this byte at 208.
  r.paperType = in.U8();
  in.Seek(224);
  r.startMinimised = Flag(in);
  r.startMaximised = Flag(in);
  in.Seek(230);
  r.cookbookWindowWidth = in.I16();
  r.cookbookWindowHeight = in.I16();
  in.Seek(235);
  r.amountsAsDecimals = in.U8();
  r.decimalPlaces = in.U8();
  in.Seek(238);
  r.condenseRecipes = Flag(in);
  r.printPageNumbers = Flag(in);
  in.Seek(243);
  r.autoTitle = Flag(in);
  r.useAbbrev = Flag(in);
  in.Seek(246);
  r.saveSearch = Flag(in);
  in.Seek(249);
  r.clipboardLeft = in.I16();
  r.clipboardTop = in.I16();
  r.clipboardWidth = in.I16();
  r.clipboardHeight = in.I16();
  r.oneRecipePerPage = Flag(in);
  r.wrapExport = Flag(in);
  r.includeDaily = Flag(in);
  r.designName = in.PString(30);
  r.fullView = Flag(in);
  r.useLastAuthor = Flag(in);
  r.recipeWindowWidth = in.I16();
  r.recipeWindowHeight = in.I16();
  r.recipeWindowDivider = in.I16();
  in.Seek(301);
  r.autoColor = Flag(in);
  r.pageViewZoom = in.U8();
  r.printCompleteNutrition = Flag(in);
  r.multipleDrag = Flag(in);
  r.printTitlePage = Flag(in);
  return r;
}

std::array<uint8_t, kSettingsRecordSize> EncodeSettings(const SettingsRecord& r) {
  // Starting from the image and not from zeros is what preserves the bytes the seeks step over.
  Bytes bytes(r.image.begin(), r.image.end());
  ByteWriter out(bytes);
  out.Seek(81);
  out.U8(r.measurementSystem);
  out.Seek(88);
  for (const auto& entry : r.lookupDirectory) {
    out.I32(entry.offset);
    out.U16(entry.length);
  }
  out.U8(r.displayIngredients);
  out.PString(r.fontName, 31);
  out.I16(r.fontSize);
  out.U8(r.fontItalic);
  out.U8(r.fontUnderline);
  out.U8(r.fontBold);
  out.I32(r.fontColor);
  out.Seek(170);
  out.U8(r.customPageSize);
  out.U8(r.pageInCentimetres);
  out.Real(r.customPageWidth);
  out.Real(r.customPageHeight);
  out.Real(r.leftMargin);
  out.Real(r.rightMargin);
  out.Real(r.topMargin);
  out.Real(r.bottomMargin);
  out.U8(r.paperType);
  out.Seek(224);
  out.U8(r.startMinimised);
  out.U8(r.startMaximised);
  out.Seek(230);
  out.I16(r.cookbookWindowWidth);
  out.I16(r.cookbookWindowHeight);
  out.Seek(235);
  out.U8(r.amountsAsDecimals);
  out.U8(r.decimalPlaces);
  out.Seek(238);
  out.U8(r.condenseRecipes);
  out.U8(r.printPageNumbers);
  out.Seek(243);
  out.U8(r.autoTitle);
  out.U8(r.useAbbrev);
  out.Seek(246);
  out.U8(r.saveSearch);
  out.Seek(249);
  out.I16(r.clipboardLeft);
  out.I16(r.clipboardTop);
  out.I16(r.clipboardWidth);
  out.I16(r.clipboardHeight);
  out.U8(r.oneRecipePerPage);
  out.U8(r.wrapExport);
  out.U8(r.includeDaily);
  out.PString(r.designName, 30);
  out.U8(r.fullView);
  out.U8(r.useLastAuthor);
  out.I16(r.recipeWindowWidth);
  out.I16(r.recipeWindowHeight);
  out.I16(r.recipeWindowDivider);
  out.Seek(301);
  out.U8(r.autoColor);
  out.U8(r.pageViewZoom);
  out.U8(r.printCompleteNutrition);
  out.U8(r.multipleDrag);
  out.U8(r.printTitlePage);
  std::array<uint8_t, kSettingsRecordSize> result{};
  std::copy_n(bytes.begin(), kSettingsRecordSize, result.begin());
  return result;
}

SettingsRecord& Settings() {
  static SettingsRecord record;
  return record;
}

// On failure the settings in memory stay unchanged. A file shorter than the record is accepted,
// since the count actually read goes to the decoder.
bool ReadSettings() {
  SettingsFile& settings = TheFile();
  settings.path = platform::ProgramFile(kSettingsFileName);
  if (!settings.Open()) return false;
  std::array<uint8_t, kSettingsRecordSize> bytes{};
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), settings.file);
  Settings() = DecodeSettings(bytes.data(), got);
  return true;
}

bool WriteSettings() {
  SettingsFile& settings = TheFile();
  if (settings.file == nullptr || !settings.writable) return false;
  // The record is written into a copy of the whole file (the lookup tables follow it), which
  // replaces the file at once: a failure mid-write leaves the old settings whole.
  std::vector<uint8_t> content;
  if (!ReadWholeFile(settings.path, content)) return false;
  const auto bytes = EncodeSettings(Settings());
  // A file shorter than the record grows to its size; a longer one keeps everything behind the
  // record.
  if (content.size() < bytes.size()) content.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), content.begin());
  const bool ok = ReplaceFile(settings.path, content);
  // The image must match what is now on disk, because the next encoding starts from it.
  if (ok) Settings().image = bytes;
  // The flush stands first so that the handle is reopened even when the replacement failed. After
  // a successful one, the old handle could still refer to the replaced file.
  return FlushSettingsFile() && ok;
}

// Reopens the file by its path, closing the old handle first. An empty path means ReadSettings has
// not run yet.
bool FlushSettingsFile() {
  SettingsFile& settings = TheFile();
  if (settings.path.empty()) return false;
  return settings.Open();
}

void CloseSettingsFile() { TheFile().Close(); }

// The table is cleared first and filled only after a complete read, so it is empty whenever the
// answer is false.
bool ReadLookupTable(int kind, Bytes& table) {
  table.clear();
  SettingsFile& settings = TheFile();
  if (settings.file == nullptr || kind < 0 || kind >= kLookupKindCount) return false;
  const LookupTableEntry& entry = Settings().LookupEntryOf(kind);
  if (entry.offset < 0 || std::fseek(settings.file, 0, SEEK_END) != 0) return false;
  const long fileSize = std::ftell(settings.file);
  // The sum is taken in 64 bits because a large offset plus the length could overflow 32. A table
  // ending exactly at the file's end is accepted.
  if (fileSize < 0 || int64_t{entry.offset} + entry.length > fileSize) return false;
  if (std::fseek(settings.file, entry.offset, SEEK_SET) != 0) return false;
  Bytes bytes(entry.length);
  if (std::fread(bytes.data(), 1, bytes.size(), settings.file) != bytes.size()) return false;
  table = std::move(bytes);
  return true;
}

}  // namespace kb::engine
