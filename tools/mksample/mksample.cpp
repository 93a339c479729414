// mksample: builds the sample cookbook of the program folder from its readable source.
//
//   mksample SOURCE INGREDIENT_FOLDER OUTPUT.KWB
//
// SOURCE is recipes.txt (its format in samplesource.h); INGREDIENT_FOLDER holds the
// KETLBARD.ING and USER.ING whose foods the ingredient lines are linked to (data/). Written:
// OUTPUT.KWB and, when a recipe has a picture, its picture file OUTPUT.KWR beside it. Both are
// made in a work folder beside the output and checked by loading every recipe back; only then
// do they replace the old files, so a bad source leaves the old ones as they were.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/cp1252.h"
#include "engine/datafile.h"
#include "engine/filekinds.h"
#include "engine/ingredients.h"
#include "engine/picture.h"
#include "platform/filelookup.h"
#include "tools/mksample/samplebuild.h"
#include "tools/mksample/samplesource.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kb::mksample;

struct WorkFolder {
  fs::path path;
  ~WorkFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
};

int Failure(const std::string& where, const SourceError& error) {
  const std::string place = error.line > 0 ? where + ":" + std::to_string(error.line) : where;
  std::fprintf(stderr, "mksample: %s: %s\n", place.c_str(), kb::Cp1252ToUtf8(error.message).c_str());
  return 1;
}

int Failure(const std::string& message) { return Failure("", {0, message}); }

bool CopyInto(const fs::path& folder, const char* name, const fs::path& target) {
  std::error_code error;
  fs::copy_file(kb::platform::FindFileNoCase(folder, name), target / name, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mksample SOURCE INGREDIENT_FOLDER OUTPUT.KWB\n");
    return 2;
  }
  const std::string source = argv[1];
  const fs::path ingredientFolder = argv[2];
  const fs::path output = fs::absolute(argv[3]);
  const fs::path outputPictures = kb::engine::WithExtension(output.string(), kb::engine::kPictureFileExtension);

  std::string text;
  if (!kb::engine::ReadWholeFile(source, text)) return Failure("cannot read " + source);
  SampleBook book;
  SourceError error;
  if (!ReadSampleSource(text, book, error)) return Failure(source, error);

  // The ingredient files are copied, so that nothing of the folder they come from can change.
  WorkFolder work{output.parent_path() / ("mksample-work-" + std::to_string(getpid()))};
  std::error_code fileError;
  fs::remove_all(work.path, fileError);
  if (!fs::create_directories(work.path, fileError)) return Failure("cannot make " + work.path.string());
  if (!CopyInto(ingredientFolder, kb::engine::kBuiltinIngredientFile, work.path) ||
      !CopyInto(ingredientFolder, kb::engine::kUserIngredientFile, work.path))
    return Failure("cannot read the ingredient files of " + ingredientFolder.string());
  kb::engine::IngredientDatabase foods;
  foods.SetFolder(work.path);
  if (!foods.LoadIngredientFiles()) return Failure("cannot read the ingredient files of " + ingredientFolder.string());
  LinkReport report;
  if (!LinkFoods(book, foods, report, error)) return Failure(source, error);
  foods.CloseIngredientFiles();

  const fs::path built = work.path / output.filename();
  const fs::path builtPictures = kb::engine::WithExtension(built.string(), kb::engine::kPictureFileExtension);
  if (!BuildSampleCookbook(book, built.string(), error) || !VerifySampleCookbook(book, built.string(), error))
    return Failure(source, error);

  const bool pictures = fs::exists(builtPictures, fileError);
  if (pictures)
    fs::rename(builtPictures, outputPictures, fileError);
  else
    fs::remove(outputPictures, fileError);
  if (!fileError) fs::rename(built, output, fileError);
  if (fileError) return Failure("cannot write " + output.string() + ": " + fileError.message());

  int pictureCount = 0;
  for (const SampleRecipe& recipe : book.recipes) pictureCount += recipe.picture ? 1 : 0;
  std::printf("%s: %zu recipes in %zu categories, %d pictures; %d of %d ingredient lines with an amount find a food\n",
              output.filename().c_str(), book.recipes.size(), book.categories.size(), pictureCount, report.linked,
              report.lines);
  for (const std::string& line : report.unlinked)
    std::printf("  no food for %s\n", kb::Cp1252ToUtf8(line).c_str());
  return 0;
}
