/*
 * Translates food records between their fixed byte layouts and IngredientRecord. Decoding and
 * encoding walk the same layout in the same order, so a field changed in one must change in the
 * other. Scrambling works on the encoded bytes: a built-in record is unscrambled before
 * DecodeIngredient and scrambled after EncodeIngredient, with the same record number both times.
 */
#include "ingredientrecord.h"

#include <algorithm>

#include "base/bytes.h"

namespace kb::engine {
namespace {

// A scrambled text field: where its length byte is, its maximum, its constant.
struct ScrambledField {
  size_t lengthOffset;
  size_t max;
  uint8_t constant;
};

constexpr ScrambledField kScrambledFields[] = {
    {2, kFoodNameMax, 0xA7},
    {183, kStoreLocationMax, 0x3D},
    {55, kFoodMeasureMax, 0x5B},
    {69, kFoodMeasureMax, 0xC1},
};
constexpr uint16_t kIdConstant = 0x6E2B;

// The key depends on the record number and the character's position. For constant 0x5B, record 300
// and position 2, mixed is 50100 + 118 + 1 = 50219, whose low byte 0x2B gives the key 0x5B ^ 0x2B
// = 0x70.
uint8_t KeyByte(uint8_t constant, uint16_t recordNumber, size_t position) {
  const uint32_t mixed = uint32_t{recordNumber} * 167u + static_cast<uint32_t>(position) * 59u + (recordNumber >> 8);
  return static_cast<uint8_t>(constant ^ mixed);
}

// Slots 0..24 of the current record and the offset of each in the older one (0: not there).
constexpr std::array<size_t, kNutrientCount> kOldNutrientOffsets = {
    81, 89, 93, 97, 101, 105, 109, 0, 85, 129, 125, 113, 121, 0, 153, 133, 0, 0, 141, 145, 0, 149, 0, 0, 0,
};

}  // namespace

IngredientRecord DecodeIngredient(std::span<const uint8_t, kIngredientRecordSize> bytes) {
  ByteReader in(bytes);
  IngredientRecord r;
  r.mark = in.U16();
  r.name = in.PString(kFoodNameMax);
  in.Seek(47);
  r.id = in.U16();
  r.weightAmount = in.Real();
  r.weightMeasure = in.PString(kFoodMeasureMax);
  r.volumeAmount = in.Real();
  r.volumeMeasure = in.PString(kFoodMeasureMax);
  for (int32_t& value : r.nutrients) value = in.I32();
  r.cost = in.Real();
  r.storeLocation = in.PString(kStoreLocationMax);
  in.Seek(215);
  r.refuse = in.U16();
  r.costQuantity = in.Real();
  r.costMeasure = in.PString(kFoodMeasureMax);
  std::copy_n(bytes.begin() + 231, r.reserved.size(), r.reserved.begin());
  return r;
}

IngredientBytes EncodeIngredient(const IngredientRecord& r) {
  Bytes bytes;
  bytes.reserve(kIngredientRecordSize);
  ByteWriter out(bytes);
  out.U16(r.mark);
  out.PString(r.name, kFoodNameMax);
  out.Zeros(2);
  out.U16(r.id);
  out.Real(r.weightAmount);
  out.PString(r.weightMeasure, kFoodMeasureMax);
  out.Real(r.volumeAmount);
  out.PString(r.volumeMeasure, kFoodMeasureMax);
  for (int32_t value : r.nutrients) out.I32(value);
  out.Real(r.cost);
  out.PString(r.storeLocation, kStoreLocationMax);
  out.Zeros(1);
  out.U16(r.refuse);
  out.Real(r.costQuantity);
  out.PString(r.costMeasure, kFoodMeasureMax);
  out.Raw(r.reserved);
  IngredientBytes result{};
  std::copy_n(bytes.begin(), kIngredientRecordSize, result.begin());
  return result;
}

// XOR with the same key undoes itself. The length bytes stay plain, so both directions find the
// same characters, and capping the length at the field's maximum keeps a damaged length from
// reaching the next field.
void ScrambleIngredient(IngredientBytes& record, uint16_t recordNumber) {
  const uint16_t idKey = static_cast<uint16_t>(kIdConstant ^ (recordNumber * 0x9E37u));
  record[47] ^= static_cast<uint8_t>(idKey);
  record[48] ^= static_cast<uint8_t>(idKey >> 8);
  for (const ScrambledField& field : kScrambledFields) {
    const size_t length = std::min<size_t>(record[field.lengthOffset], field.max);
    for (size_t i = 0; i < length; ++i)
      record[field.lengthOffset + 1 + i] ^= KeyByte(field.constant, recordNumber, i);
  }
}

IngredientRecord ConvertOldIngredient(std::span<const uint8_t, kOldIngredientRecordSize> old) {
  ByteReader in(old);
  IngredientRecord r;
  r.mark = kConvertedRecordMark;
  in.Seek(2);
  r.name = in.PString(kFoodNameMax);
  in.Seek(47);
  r.id = in.U16();
  r.weightAmount = in.Real();
  r.weightMeasure = in.PString(kFoodMeasureMax);
  r.volumeAmount = in.Real();
  r.volumeMeasure = in.PString(kFoodMeasureMax);
  // The older offsets do not rise with the slot number (slot 8 is at 85, before slot 1 at 89),
  // hence a seek for each value. Slot 24 gets 0, the other absent slots kNutrientNotAvailable;
  // cost, store location and refuse keep their defaults.
  for (size_t slot = 0; slot < kOldNutrientOffsets.size(); ++slot) {
    if (kOldNutrientOffsets[slot] == 0) {
      r.nutrients[slot] = slot == 24 ? 0 : kNutrientNotAvailable;
      continue;
    }
    in.Seek(kOldNutrientOffsets[slot]);
    r.nutrients[slot] = in.I32();
  }
  return r;
}

}  // namespace kb::engine
