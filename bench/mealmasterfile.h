/*
 * Builds each recipe as text in memory and appends it to a uniquely named file while keeping a
 * running byte count, so a benchmark gets a path to hand to the code it times and a size for its
 * throughput figures. The constructor does all the writing and closes the file before it returns,
 * so the path can be opened at once. The destructor deletes the file, so the object must outlive
 * every reader of the path.
 */
#pragma once
// Large Meal-Master files for the benchmarks, generated into a temporary file and removed with
// the object: recipes of two-column ingredient rows, categories and a yield, and as many lines
// of directions as asked (a recipe with none is about 1.2 KB).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline std::string MealMasterRecipe(int number, int directionLines) {
  std::string text = "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n";
  text += "      Title: Generated Recipe Number " + std::to_string(number) + "\r\n";
  text += " Categories: Main dish, Vegetables, Quick\r\n      Yield: 4 servings\r\n \r\n";
  static const char* const kLines[] = {
      "      1 c  Long-grain rice                     2 tb Olive oil",
      "      1    Onion, finely chopped               2    Cloves garlic, minced",
      "  1 1/2 c  Chicken stock                       1 ts Salt",
      "    1/2 ts Freshly ground black pepper         1 lb Green beans, trimmed",
      "      2 tb Butter                            1/4 c  Grated parmesan cheese",
      "      3    Tomatoes, peeled and diced          1 tb Fresh basil, chopped",
      "      1 pn Cayenne pepper                      1 c  Frozen peas, thawed",
  };
  // Two rounds over seven rows of two columns give 14 text lines, which is 28 ingredients a
  // recipe.
  for (int round = 0; round < 2; ++round)
    for (const char* line : kLines) text += std::string(line) + "\r\n";
  text += " \r\n";
  // With directionLines 0 the closing sentence below is still written, so no recipe is without
  // directions.
  for (int line = 0; line < directionLines; ++line)
    text += "  Heat the oil in a large pan over medium heat, add the onion and cook it\r\n";
  text += "  until soft. Serve at once.\r\n \r\nMMMMM\r\n \r\n";
  return text;
}

class MealMasterFile {
 public:
  MealMasterFile(int recipes, int directionLines) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr ? folder : "/tmp") + "/impkwx_bench_XXXXXX";
    // mkstemp replaces the six X's in place, which is why it needs the writable buffer; from here
    // on path_ holds the real name.
    const int descriptor = mkstemp(path_.data());
    if (descriptor < 0) std::abort();
    // The stream takes over the descriptor, so the fclose below closes both.
    FILE* file = fdopen(descriptor, "wb");
    for (int number = 1; number <= recipes; ++number) {
      const std::string recipe = MealMasterRecipe(number, directionLines);
      std::fwrite(recipe.data(), 1, recipe.size(), file);
      size_ += recipe.size();
    }
    std::fclose(file);
  }
  ~MealMasterFile() { std::remove(path_.c_str()); }
  // A copy would delete the file while the other object still refers to it.
  MealMasterFile(const MealMasterFile&) = delete;
  MealMasterFile& operator=(const MealMasterFile&) = delete;
  const std::string& path() const { return path_; }
  size_t size() const { return size_; }

 private:
  std::string path_;
  size_t size_ = 0;
};

}  // namespace bench
