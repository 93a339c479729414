// The reference tables that ship in KETLBARD.DAT: big enough to be of use, within what the
// lookup tools read, in their order, the two seasoning directions saying the same, and the
// yields' weights those of the ingredient database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/compare.h"
#include "engine/ingredientrecord.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "engine/tests/programfolder_fixture.h"

namespace kb::engine {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(KB_SHIPPED_DATA);
// The mapping is read where it lies in the source tree, beside the data folder, and is not copied
// to the test's folder.
const std::filesystem::path kYieldFoods = kShipped.parent_path() / "tools" / "mkdata" / "yieldfoods.txt";

// These numbers are the kinds that ReadLookupTable takes.
constexpr int kGlossary = 0, kSeasoningToFoods = 1, kFoodToSeasonings = 2, kSubstitutions = 3, kYields = 4;

// One table entry cut into its fields; column stays empty for the glossary and the two seasoning
// tables.
struct Entry {
  std::string term;
  std::string column;  // substitutions and yields: the amount
  std::string text;
};

// Returns at least one part, so fields[0] exists even for an empty text. Neighbouring separators
// give an empty part: "a\t\tb" splits into "a", "" and "b". The separator must not be empty, or
// the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

class ShippedLookupTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* name : {"KETLBARD.DAT", "KETLBARD.ING", "USER.ING"})
      std::filesystem::copy_file(kShipped / name, Path(name));
    // Reading a table needs the settings first, as they hold its offset and length. A fatal
    // failure here keeps the test body from running.
    ASSERT_TRUE(ReadSettings());
  }
  void TearDown() override {
    CloseSettingsFile();
    ProgramFolderTest::TearDown();
  }

  // Collects characters up to each zero byte and then splits the entry at its tabs. Substitutions
  // and yields read as term, amount, text, the other kinds as term, text; a field that is absent
  // becomes an empty string. The checks are EXPECT because ASSERT can't be used in a function that
  // returns a value.
  static std::vector<Entry> Table(int kind) {
    Bytes bytes;
    EXPECT_TRUE(ReadLookupTable(kind, bytes)) << kind;
    std::vector<Entry> entries;
    std::string entry;
    for (const uint8_t byte : bytes) {
      if (byte != 0) {
        entry += static_cast<char>(byte);
        continue;
      }
      const std::vector<std::string> fields = Split(entry, "\t");
      if (kind == kSubstitutions || kind == kYields)
        entries.push_back({fields[0], fields.size() > 1 ? fields[1] : "", fields.size() > 2 ? fields[2] : ""});
      else
        entries.push_back({fields[0], "", fields.size() > 1 ? fields[1] : ""});
      entry.clear();
    }
    // Characters left over after the last zero byte mean that the table's length cuts an entry in
    // two.
    EXPECT_TRUE(entry.empty()) << "the table of kind " << kind << " ends inside an entry";
    return entries;
  }

  // Seasoning-food pairs of a seasonings table, the seasoning first.
  static std::set<std::pair<std::string, std::string>> Pairs(int kind) {
    std::set<std::pair<std::string, std::string>> pairs;
    // Turns each list into single pairs in one fixed order. "Basil" with "Eggs, Fish." gives
    // (Basil, Eggs) and (Basil, Fish); from the other table, "Eggs" with "Basil." gives (Basil,
    // Eggs) again. Names are compared as exact text, so both tables must spell them alike,
    // capitals included.
    for (const Entry& entry : Table(kind)) {
      std::string list = entry.text;
      EXPECT_EQ(list.back(), '.') << entry.term;
      // The closing full stop has to go, or the last name of each list would match nothing in the
      // other table.
      list.pop_back();
      for (const std::string& name : Split(list, ", "))
        pairs.insert(kind == kSeasoningToFoods ? std::pair{entry.term, name} : std::pair{name, entry.term});
    }
    return pairs;
  }
};

TEST_F(ShippedLookupTest, EachTableIsLargeWithinTheLookupsLimitsAndInItsOrder) {
  const struct {
    int kind;
    size_t atLeast;
  } tables[] = {{kGlossary, 400}, {kSeasoningToFoods, 80}, {kFoodToSeasonings, 120}, {kSubstitutions, 150},
                {kYields, 200}};
  for (const auto& table : tables) {
    const std::vector<Entry> entries = Table(table.kind);
    EXPECT_GE(entries.size(), table.atLeast) << table.kind;
    EXPECT_LE(entries.size(), 1000u) << table.kind;  // the lookup lists at most 1001 entries
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& entry = entries[i];
      EXPECT_FALSE(entry.text.empty()) << entry.term;
      if (table.kind == kSubstitutions || table.kind == kYields) {
        EXPECT_FALSE(entry.column.empty()) << entry.term;
      }
      if (i == 0) continue;
      const Entry& before = entries[i - 1];
      // Term and amount form one key, so a term listed with several amounts is ordered by amount.
      // A result of 0 would be a duplicate, hence strictly less.
      const int order = lstrcmpi(before.term + '\t' + before.column, entry.term + '\t' + entry.column);
      EXPECT_LT(order, 0) << "\"" << entry.term << "\" after \"" << before.term << "\" in kind " << table.kind;
    }
  }
}

TEST_F(ShippedLookupTest, TheTwoSeasoningDirectionsNameTheSamePairs) {
  const auto bySeasoning = Pairs(kSeasoningToFoods);
  EXPECT_EQ(bySeasoning, Pairs(kFoodToSeasonings));
  // Two empty sets would be equal too, so the size is checked as well.
  EXPECT_GT(bySeasoning.size(), 700u);
}

// Each yields entry that names a food of the database states in "(N g)" what its amount weighs;
// where the food's household measure is of the same kind as the amount's, the database must
// agree within 10 %.
TEST_F(ShippedLookupTest, TheYieldsWeighWhatTheIngredientDatabaseSays) {
  // The key needs the amount, because one term may be listed with several amounts, each with its
  // own weight.
  std::map<std::pair<std::string, std::string>, std::string> texts;
  for (const Entry& entry : Table(kYields)) texts[{entry.term, entry.column}] = entry.text;
  IngredientDatabase db;
  db.SetFolder(folder_);
  ASSERT_TRUE(db.LoadIngredientFiles());

  std::ifstream mapping(kYieldFoods);
  ASSERT_TRUE(mapping) << kYieldFoods;
  int compared = 0;
  std::vector<std::string> skipped;
  for (std::string line; std::getline(mapping, line);) {
    if (line.empty() || line[0] == '#') continue;
    // A mapping line holds the yields term, its amount and the id of the matching food, split by
    // tabs.
    const std::vector<std::string> fields = Split(line, "\t");
    ASSERT_EQ(fields.size(), 3u) << line;
    const auto text = texts.find({fields[0], fields[1]});
    ASSERT_NE(text, texts.end()) << "no yields entry " << fields[0] << " / " << fields[1];
    // Takes the last bracket, as the text may hold earlier ones. strtod stops at the first
    // character that is no part of a number, so "(113 g)" gives 113, and text without a number
    // gives 0 and fails below.
    const size_t open = text->second.rfind('(');
    ASSERT_NE(open, std::string::npos) << "no weight in " << line;
    const double stated = std::strtod(text->second.c_str() + open + 1, nullptr);
    ASSERT_GT(stated, 0) << line;

    const int position = db.FindIngredientById(static_cast<uint16_t>(std::stoi(fields[2])));
    ASSERT_GT(position, 0) << "no food " << fields[2];
    IngredientRecord food;
    ASSERT_TRUE(db.ReadIngredient(position, food));
    ASSERT_EQ(FindUnit(food.weightMeasure), FindUnit("g")) << food.name;

    // The amount: a number (maybe a fraction) and a measure.
    const std::string& amount = fields[1];
    const size_t blank = amount.find(' ');
    const std::string number = amount.substr(0, blank);
    const size_t slash = number.find('/');
    // For "1/2 c" the first strtod stops at the slash and gives 1, the second starts behind it and
    // gives 2, so the quantity is 0.5. The number must be a single word, because everything after
    // the first blank is taken as the measure.
    const double quantity = slash == std::string::npos
                                ? std::strtod(number.c_str(), nullptr)
                                : std::strtod(number.c_str(), nullptr) / std::strtod(number.c_str() + slash + 1, nullptr);
    const int measure = FindUnit(blank == std::string::npos ? "" : amount.substr(blank + 1));
    const int household = FindUnit(food.volumeMeasure);
    // Without both units there is nothing to compare; a volumeAmount of 0 must also be kept away
    // from the division below.
    if (food.volumeAmount <= 0 || measure == 0 || household == 0) {
      skipped.push_back(line);
      continue;
    }
    const auto& table = MeasureTable();
    double inHousehold = 0;
    // Counted measures such as a stalk or a slice don't convert into each other or into volumes,
    // so they compare only when they are the same.
    if (IsCountMeasure(measure) || IsCountMeasure(household)) {
      if (measure != household) {
        skipped.push_back(line);
        continue;
      }
      inHousehold = quantity;
    } else if (table[static_cast<size_t>(measure)].volume && table[static_cast<size_t>(household)].volume) {
      inHousehold = ConvertAmount(quantity, measure, household);
    } else {
      skipped.push_back(line);
      continue;
    }
    // volumeAmount measures weigh weightAmount grams: for cream with 0.4202 c to 100 g, 1 c gives
    // 1 * 100 / 0.4202, about 238 g, and a stated weight from about 214 to 262 passes.
    const double grams = inHousehold * food.weightAmount / food.volumeAmount;
    EXPECT_NEAR(stated, grams, grams * 0.10) << fields[0] << " " << amount << " (" << food.name << ")";
    ++compared;
  }
  // The household measures the database gives can change; most entries must still be checked.
  EXPECT_GE(compared, 50) << "skipped: " << skipped.size();
}

}  // namespace
}  // namespace kb::engine
