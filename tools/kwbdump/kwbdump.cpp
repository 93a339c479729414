// kwbdump: prints what a cookbook file holds, through the cookbook engine.
//
//   kwbdump [--recipes] [--check] FILE.KWB
//
// Without options: the header fields, the categories and the index (title, number, block,
// blocks, flags). --recipes adds every recipe in full, and whether its record is compressed.
// --check loads every recipe and its picture and exits with 1, after the engine's own message,
// when the file or any recipe is damaged. Texts are shown as UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "base/messages.h"
#include "engine/cookbook.h"

namespace {

using namespace kb::engine;

std::string Show(std::string_view text) { return kb::Cp1252ToUtf8(text); }

// Pads with zeros to at least `digits`: Hex(0x10A, 4) gives "0x010A". The buffer has room for the
// prefix, the eight digits of a 32-bit value and the terminator.
std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

// The first zero ends the list, so 3, 12, 0, 5 gives "3,12". An empty list gives "-", which keeps
// the index columns readable.
std::string Ids(const CategoryIds& ids) {
  std::string text;
  for (const uint16_t id : ids) {
    if (id == 0) break;
    text += (text.empty() ? "" : ",") + std::to_string(id);
  }
  return text.empty() ? "-" : text;
}

void PrintHeader(const TCookbook& book) {
  const CookbookHeader& header = book.header;
  std::printf("file             %s\n", book.FileName().c_str());
  std::printf("title            %s\n", Show(header.Title()).c_str());
  std::printf("version          %d.%d (%s)%s\n", header.Major(), header.Minor(), Hex(header.Version(), 4).c_str(),
              header.Major() < 2 ? ", format 1.x: read-only" : "");
  std::printf("recipes          %d\n", header.RecipeCount());
  std::printf("categories       %d\n", header.CategoryCount());
  std::printf("category table   %d\n", header.CategoryTableOffset());
  std::printf("index base       %d\n", header.IndexBase());
  std::printf("record base      %d\n", header.RecordBase());
  // The listing starts at word 1 and stops at the first zero word or at the end of the directory,
  // whichever comes first.
  std::printf("chunk directory  %d:", header.ChunkDirectoryOffset());
  for (size_t k = 1; k < book.ChunkDirectoryWords().size() && book.ChunkDirectoryWords()[k] != 0; ++k)
    std::printf(" %u", book.ChunkDirectoryWords()[k]);
  // Made unsigned so that the system colour, negative as a signed value, prints as 0x80000005.
  std::printf("\nwindow colour    %s\n", Hex(static_cast<uint32_t>(header.WindowColor()), 8).c_str());
  if (book.PictureFileOpen())
    std::printf("picture file     %s (slots at %d, pictures at %d, %d units used)\n", book.PictureFileName().c_str(),
                book.pictureHeader.SlotTableOffset(), book.pictureHeader.PictureAreaOffset(), book.LastPictureUnit());
  else
    std::printf("picture file     none\n");
}

void PrintCategories(const TCookbook& book) {
  std::printf("\ncategories (position, id, recipes, name)\n");
  // The bound is inclusive because position 0 is the entry for all recipes and the real categories
  // follow from 1. `categories` must therefore hold CategoryCount() + 1 entries.
  for (int i = 0; i <= book.CategoryCount(); ++i) {
    const CategoryRecord& category = book.categories[static_cast<size_t>(i)];
    std::printf("%5d %5u %7u  %s\n", i, category.id, category.recipeCount,
                i == 0 ? "(all recipes)" : Show(category.name).c_str());
  }
}

void PrintIndex(const TCookbook& book) {
  std::printf("\nindex (position, number, first block, blocks, picture unit+units, categories, title)\n");
  // Recipe positions count from 1, here and in Walk; they are places in the index, not recipe
  // numbers.
  for (int p = 1; p <= book.RecipeCount(); ++p) {
    const RecipeIndexEntry& entry = book.Entry(p);
    // Start and length share one column: a picture at unit 120 that takes 3 units shows as
    // "120+3".
    const std::string picture =
        entry.hasPicture ? std::to_string(entry.picturePosition) + "+" + std::to_string(entry.pictureUnits) : "-";
    std::printf("%5d %5u %6u %3u %9s %-12s %s\n", p, entry.recipeNumber, entry.firstBlock, entry.blockCount,
                picture.c_str(), Ids(entry.categoryIds).c_str(), Show(entry.title).c_str());
  }
}

// `record` must already be loaded from `position`. Walk also passes records that loaded as
// corrupted, so the contents may be incomplete.
void PrintRecipe(TCookbook& book, int position, const Recipe& record) {
  const RecipeInfo& info = record.info;
  std::printf("\n=== %s (number %u)\n", Show(record.title).c_str(), book.Entry(position).recipeNumber);
  RecordHeader stored;
  // Asks the book separately for the header as stored, since the loaded recipe doesn't tell
  // whether it was compressed. The line is left out when that header can't be had.
  if (book.StoredRecordHeader(position, stored))
    std::printf("record           %s, %u bytes, %u stored\n", stored.compressed ? "compressed" : "plain",
                stored.totalLength, stored.storedLength);
  std::printf("by               %s\n", Show(info.author).c_str());
  std::printf("servings         %u\n", info.servings);
  std::printf("preparation      %u min\n", info.preparationTime);
  std::printf("serving ideas    %s\n", Show(info.servingIdeas).c_str());
  std::printf("wine             %s\n", Show(info.wine).c_str());
  std::printf("measures         %u\n", info.measureSystem);
  std::printf("categories       %s\n", Ids(record.categoryIds).c_str());
  // Bounded by the stored count and by the lines really present, so a count of 20 with 12 lines
  // loaded prints 12 and never reads past the end.
  for (size_t i = 0; i < info.lineCount && i < record.lines.size(); ++i) {
    const IngredientLine& line = record.lines[i];
    std::printf("  %10g %-12s %-42s %s", line.amount, Show(line.measure).c_str(), Show(line.name).c_str(),
                Show(line.preparation).c_str());
    // Zero means that the line is linked to no food.
    if (line.foodLink) std::printf(" [food %d]", line.foodLink);
    std::printf("\n");
  }
  std::printf("notes            %s\n", Show(record.notes).c_str());
  std::printf("directions       %s\n", Show(record.directions).c_str());
  if (record.HasPicture())
    std::printf("picture          %d + %d bytes, settings %u %u %u %u %u %u\n", record.PictureInfoSize(),
                record.PictureBitsSize(), record.pictureSettings[0], record.pictureSettings[1],
                record.pictureSettings[2], record.pictureSettings[3], record.pictureSettings[4],
                record.pictureSettings[5]);
}

// Loads every recipe (with its picture); prints them when asked and reports the damaged ones
// with the engine's messages. True when nothing was damaged.
bool Walk(TCookbook& book, bool print, bool check) {
  bool sound = true;
  for (int p = 1; p <= book.RecipeCount(); ++p) {
    // A fresh record each time, so nothing from the previous recipe can show up in one that loads
    // only in part.
    Recipe record;
    const int status = book.LoadRecipe(record, 0, p, true);
    const std::string title = book.Entry(p).title;
    if (status == kRecipeNotFound) kb::ShowMessageCode(7);
    if (status == kRecipeCorrupted) kb::ShowMessageCode(6, "\r\n" + title);
    if (status == kRecipeIoError) kb::ShowMessageCode(8);
    // A failed recipe doesn't stop the walk; the remaining ones are still loaded, so one run
    // reports all the damage.
    if (status != kRecipeOk) sound = false;
    // The index promises a picture but the record came back without one. This is looked at only
    // with --check, and a recipe that failed to load can be reported here a second time.
    if (check && book.Entry(p).hasPicture && !record.HasPicture()) {
      std::fprintf(stderr, "The picture of %s cannot be read.\n", Show(title).c_str());
      sound = false;
    }
    // Corrupted recipes are printed as far as they loaded; for one not found or unreadable there
    // is nothing to show.
    if (print && (status == kRecipeOk || status == kRecipeCorrupted)) PrintRecipe(book, p, record);
  }
  return sound;
}

int Usage() {
  std::fprintf(stderr, "usage: kwbdump [--recipes] [--check] FILE.KWB\n");
  return 2;
}

}  // namespace

// Exit codes: 0 when no damage was met, 1 when the file doesn't open as valid or damage was found,
// 2 for a wrong command line.
int main(int argc, char** argv) {
  bool recipes = false;
  bool check = false;
  std::string fileName;
  // Options may stand before or after the file name. An unknown option, an empty argument or a
  // second file name ends in the usage text.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--recipes")
      recipes = true;
    else if (argument == "--check")
      check = true;
    else if (!argument.empty() && argument[0] != '-' && fileName.empty())
      fileName = argument;
    else
      return Usage();
  }
  if (fileName.empty()) return Usage();

  // Opened read-only: looking inside never changes the file.
  TCookbook book(true);
  if (book.Open(fileName, true) != kStateValid) return 1;
  // --check alone prints only its verdict, while --check with --recipes prints everything as well.
  if (!check || recipes) {
    PrintHeader(book);
    PrintCategories(book);
    PrintIndex(book);
  }
  // With --recipes alone a damaged recipe also leads to exit code 1. Without options no recipe is
  // loaded, so damage inside the records goes unnoticed.
  bool sound = (recipes || check) ? Walk(book, recipes, check) : true;
  // Index damage counts even when each recipe the walk reached was sound, so it can still turn the
  // verdict.
  if (check && book.DamagedIndexEntries() > 0) {
    std::fprintf(stderr, "%d index entries are damaged or unreadable.\n", book.DamagedIndexEntries());
    kb::ShowMessageCode(9, "\r\n" + fileName);
    sound = false;
  }
  // The verdict goes to standard output, apart from the details written to standard error.
  if (check) std::printf("%s: %s\n", fileName.c_str(), sound ? "sound" : "damaged");
  return sound ? 0 : 1;
}
