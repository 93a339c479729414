// The names of the shipped foods against the USDA descriptions they were made from (the fourth
// column of usda_ids.txt): shortening a name never hides what tells a food apart from its
// neighbours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/ingredients.h"
#include "engine/tests/programfolder_fixture.h"

namespace {

namespace fs = std::filesystem;

// A qualifier of a description and the forms that show it in a name.
struct Qualifier {
  // Looked for in the USDA description; one of the forms found in the shipped name is enough to
  // show it. Words and forms are lower case, because HasWord lowers the text but not the word.
  std::string word;
  std::vector<std::string> forms;
};

const std::vector<Qualifier>& Qualifiers() {
  static const std::vector<Qualifier> qualifiers = [] {
    // Naming the method also says that a food is cooked, so "roasted" in a name satisfies "cooked"
    // in its description.
    const std::vector<std::string> cooked = {"cooked",  "ckd",        "boiled",   "roasted",    "braised", "broiled",
                                             "stewed",  "baked",      "fried",    "steamed",    "simmered",
                                             "grilled", "microwaved", "pan-fried", "pan-broiled", "toasted",
                                             "heated",  "dry heat",   "moist heat", "pan-browned", "stir-fried",
                                             "scrambled", "poached"};
    std::vector<Qualifier> list = {
        {"raw", {"raw"}},
        {"cooked", cooked},
        {"canned", {"canned", "cnd"}},
        {"frozen", {"frozen", "froz."}},
        {"enriched", {"enriched", "enr."}},
        {"unenriched", {"unenriched", "unenr."}},
        {"self-rising", {"self-rising"}},
        {"imitation", {"imitation", "imit."}},
        {"industrial", {"industrial", "ind."}},
        {"sweetened", {"sweetened", "sw."}},
        {"unsweetened", {"unsweetened", "unsw."}},
        {"giblets", {"giblets", "gibl."}},
        {"without salt", {"without salt", "no salt", "w/o salt", "unsalted"}},
        {"with salt", {"with salt", "w/ salt", "salted"}},
    };
    // These words stand for themselves. The cooked list does not work in reverse: a description
    // with "roasted" is not satisfied by "ckd", because the method itself would be lost.
    for (const char* same : {"boiled", "roasted", "braised", "broiled", "stewed", "baked", "fried", "steamed",
                             "simmered", "microwaved", "grilled", "pan-fried", "toasted", "breast", "thigh",
                             "drumstick", "wing", "leg", "back", "neck", "skin"})
      list.push_back({same, {same}});
    return list;
  }();
  return qualifiers;
}

// The hyphen counts as part of a word, so "fried" is not found in "pan-fried". Digits, full stops
// and quotes end a word.
bool IsWordCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

// Finds whole words only and goes on after a rejected hit: in "unsweetened, sweetened" the hit at
// 2 follows an n and is passed over, the one at 13 counts.
bool HasWord(const std::string& text, const std::string& word) {
  const std::string lowered = kb::LowerStr(text);
  for (size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !IsWordCharacter(lowered[at - 1])) && (end == lowered.size() || !IsWordCharacter(lowered[end])))
      return true;
  }
  return false;
}

// A remark in parentheses counts when it is one word ("white (industrial)"); a longer one only
// explains ("(includes boiling and microwaving)").
std::string WithoutLongRemarks(const std::string& description) {
  // "White (industrial), plain" keeps the word "industrial", while "Rice (cooked in water), plain"
  // becomes "Rice , plain", so a qualifier inside a longer remark is not demanded of the name.
  std::string result;
  size_t start = 0;
  for (;;) {
    const size_t open = description.find('(', start);
    const size_t close = open == std::string::npos ? std::string::npos : description.find(')', open);
    if (close == std::string::npos) return result + description.substr(start);
    const std::string remark = kb::TrimStr(description.substr(open + 1, close - open - 1));
    result += description.substr(start, open - start);
    if (remark.find(' ') == std::string::npos) result += " " + remark;
    start = close + 1;
  }
}

// The shipped ingredient files, copied so that nothing of data/ is opened for writing.
class ShippedFoodNames : public kb::engine::testing::ProgramFolderTest {
 protected:
  // Runs before each test, so each one works on fresh copies. This form of copy_file throws when a
  // file cannot be copied, which fails the test.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* name : {kb::engine::kBuiltinIngredientFile, kb::engine::kUserIngredientFile})
      fs::copy_file(fs::path(KB_SHIPPED_DATA) / name, Path(name));
    db.SetFolder(folder_);
    // A fatal failure in SetUp keeps the test body from running on a database that did not load.
    ASSERT_TRUE(db.LoadIngredientFiles());
  }

  kb::engine::IngredientDatabase db;
};

// Joins the shipped foods to their descriptions by id, then demands for each qualifier told in a
// description that the name shows it in some form. Hidden qualifiers are EXPECT failures, so one
// run reports them all; a malformed row or a food without a description ends the test.
TEST_F(ShippedFoodNames, NoNameHidesAQualifierOfItsUsdaDescription) {
  std::map<uint16_t, std::string> descriptions;
  std::ifstream ids(fs::path(KB_MKINGDB_RULES) / "usda_ids.txt");
  for (std::string row; std::getline(ids, row);) {
    if (row.empty() || row[0] == '#') continue;
    std::vector<std::string> fields;
    // Splits at tabs and keeps empty fields, so a row ending in a tab still has its last column.
    for (size_t start = 0;;) {
      const size_t tab = row.find('\t', start);
      fields.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Has to come before the indexing below, which needs all four fields.
    ASSERT_EQ(fields.size(), 4u) << row;
    descriptions[static_cast<uint16_t>(std::stoi(fields[1]))] = fields[3];
  }

  // An empty database would pass the loop below without a single check.
  ASSERT_GT(db.Count(), 5000);
  int checked = 0;
  for (int p = 1; p <= db.Count(); ++p) {
    const kb::engine::IngredientIndexEntry& food = db.Entry(p);
    if (food.IsUserFood()) continue;
    const auto description = descriptions.find(food.id);
    ASSERT_NE(description, descriptions.end()) << food.name;
    const std::string told = WithoutLongRemarks(description->second);
    for (const Qualifier& q : Qualifiers()) {
      if (!HasWord(told, q.word)) continue;
      bool shown = false;
      for (const std::string& form : q.forms) shown = shown || HasWord(food.name, form);
      EXPECT_TRUE(shown) << "\"" << food.name << "\" hides \"" << q.word << "\" of \"" << description->second << "\"";
    }
    ++checked;
  }
  // User foods are skipped without being counted, so this also fails when the shipped files hold
  // one.
  EXPECT_EQ(checked, db.Count());
}

TEST_F(ShippedFoodNames, FoodsThatDifferOnlyInAQualifierAreBothShipped) {
  for (const char* name :
       {"Wheat flour, all-purpose, enr., bleached", "Wheat flour, self-rising, enriched",
        "Wheat flour, all-purpose, unenriched", "Dressing, mayonnaise, soybean oil, w/ salt",
        "Dressing, mayonnaise, imitation, soybean", "Mayonnaise, imitation, no cholesterol",
        "Chicken, breast, meat only, raw", "Chicken, breast, meat only, roasted", "Chicken, thigh, meat only, raw",
        "Oil, vegetable, industrial, mid-oleic", "Cream, fluid, heavy whipping"})
    EXPECT_TRUE(db.FindIngredient(name).found) << name;
}

// Cuts that differ only in grade or trim, and other foods whose shortened names would be the
// same, are all shipped, each under a name that says what tells it apart.
TEST_F(ShippedFoodNames, FoodsThatWouldShareANameAreAllShippedToldApart) {
  for (const char* name :
       {"Beef, t-bone, 0\" fat, broiled", "Beef, t-bone, 0\" fat, choice, broiled", "Beef, t-bone, 0\" fat, select, broiled",
        "Beef, t-bone, lean, 0\" fat, broiled", "Beef, t-bone, 1/8\" fat, choice, broiled", "Beef, t-bone, 1/8\" fat, broiled",
        "Baking powder, double-acting", "Baking powder, straight phosphate", "Baking powder, low-sodium",
        "Corn grits, white, enr., ckd, no salt", "Corn grits, yellow, enr., ckd, no salt",
        "Grapefruit juice, white, froz., unsw.", "Grapefruit juice, from froz. conc., unsw."})
    EXPECT_TRUE(db.FindIngredient(name).found) << name;
}

// Two names that differ only in how they shorten a word (0" fat and 0") would read as one food.
TEST_F(ShippedFoodNames, NoTwoNamesReadTheSame) {
  std::map<std::string, std::string> seen;
  for (int p = 1; p <= db.Count(); ++p) {
    const std::string name = db.Entry(p).name;
    std::string read = kb::LowerStr(name);
    // Removes " fat" after an inch mark and keeps the mark: beef, t-bone, 0" fat, broiled is read
    // as beef, t-bone, 0", broiled.
    for (size_t at = read.find("\" fat"); at != std::string::npos; at = read.find("\" fat", at))
      read.erase(at + 1, 4);
    // emplace leaves an existing entry alone, so it->second is the earlier name when the reading
    // is already taken.
    const auto [it, fresh] = seen.emplace(read, name);
    EXPECT_TRUE(fresh) << "\"" << name << "\" reads like \"" << it->second << "\"";
  }
}

}  // namespace
