/*
 * Turns message numbers, free text and disk sizes into dialogs. A number is looked up in a
 * constant table by FindMessage. ShowMessageCode and ShowDiskSpaceMessage build their complete
 * string first and then go through ShowMessageBox, which hands it to the message sink with an OK
 * button. AlertBox calls the sink directly, since it carries a caption and style and returns an
 * answer. No state is kept between calls.
 */
#include "messages.h"

#include <array>

#include "bytes.h"
#include "compare.h"

namespace kb {
namespace {

using enum platform::DialogType;

// The position in the table is the message number minus one, so inserting or reordering rows
// renumbers the messages behind them. The row count must equal kMessageCount: more rows do not
// compile, fewer leave entries with a null text. Row 22 ends in "drive " so that the appended text
// completes the sentence.
constexpr std::array<MessageEntry, kMessageCount> kMessageTable = {{
    {Warning, "A cookbook with the same DOS name \r\nalready exists.  Please try again."},
    {Warning, "Cannot create the cookbook."},
    {Warning, "Cannot create the menu file."},
    {Warning, "Disk error!\r\nCould not save cookbook."},
    {Warning, "Not enough space on disk.\r\nRemove unnecessary files to free disk space."},
    {Warning, "This recipe has been corrupted!"},
    {Warning, "Cannot find the recipe in this cookbook."},
    {Warning, "Disk error!\r\nCould not read/write recipe."},
    {Warning, "This cookbook cannot be read. Use a disk utility\r\nto determine if you have any bad sectors on your disk."},
    {Warning, "Disk error!\r\nCould not read/write menu."},
    {Warning, "Very low on disk space!\r\nYou will not be able to modify\r\nor create recipes or menus."},
    {Warning, "Not enough space on disk.\r\nRemove unnecessary files or use\r\nthe Save Cookbook As command\r\nto save to a different disk."},
    {Warning, "Invalid name or directory.\r\nCannot Save Cookbook."},
    {Warning, "Disk error!\r\nCould not save menu file."},
    {Error, "Memory is low.  Please close unneeded\r\nwindows and/or other applications\r\nto avoid erratic program behavior."},
    {Warning, "Out of memory!  Kettlebard will now end.\r\nYou must close other applications\r\nand then restart Kettlebard."},
    {Warning, "This menu is empty.  Nothing to print."},
    {Warning, "The cookbook name is invalid.\r\nThe name MUST contain at least\r\none letter or one number.\r\nNo action taken."},
    {Warning, "Cannot read the disk!"},
    {Error, "System resource memory is low!\r\nPlease close unneeded windows \r\nand/or other applications to avoid\r\nerratic program behavior."},
    {Error, "The custom page size specified with the\r\nPage Setup command exceeds the paper size\r\nselected with the Printer Setup command.\r\nCannot print!"},
    {Warning, "Disk error!\r\nCould not read drive "},
    {Warning, "Disk error!\r\nCould not delete menu."},
    {Warning, "Disk error!\r\nCould not delete recipe."},
    {Warning, "Weight MUST be a number \r\ngreater than zero."},
    {Warning, "Disk error!\r\nCould not open file."},
    {Warning, "Can't open file KETLBARD.INI."},
    {Custom, "Windows will only allow the first 6528\r\nrecipes to be displayed in this list.\r\n\r\nThe remaining recipes which cannot be viewed\r\ncan be accessed by choosing a smaller selection\r\nor via Find Recipe command if you wish to open them."},
    {Warning, "This cookbook is on a CD-ROM or a write-protected disk.\r\nTo save changes to recipes, categories or create menus\r\nin this cookbook, use the Save Cookbook As... \r\ncommand to save to a different disk."},
    {Warning, "This cookbook is on a CD-ROM or a write-protected disk.\r\nYou will not be able to save changes to recipes,\r\ncategories or create menus unless you first save\r\na copy of this cookbook to a different disk."},
    {Error, "This cookbook is on a CD-ROM or a write-protected disk.\r\nYou cannot copy or import into this cookbook."},
    {Error, "There is no default printer installed.\r\nPlease use Add Printer command from Windows to install a printer."},
}};

// Adding 1023 before the division rounds up: 1 and 1024 bytes both give 1, 1025 gives 2. Zero and
// negative sizes give 0.
int64_t WholeK(int64_t bytes) { return bytes <= 0 ? 0 : (bytes + 1023) / 1024; }

}  // namespace

const MessageEntry* FindMessage(int number) {
  // The range is checked before the conversion to size_t, where a negative index would turn into a
  // huge one. Number 1 reads element 0 and number 32 element 31.
  if (number < 1 || number > kMessageCount) return nullptr;
  return &kMessageTable[static_cast<size_t>(number - 1)];
}

void ShowMessageCode(int number, std::string_view appended) {
  if (const MessageEntry* entry = FindMessage(number)) {
    // Copied into a string because the table text is constant. Nothing is put between the two
    // parts, so ShowMessageCode(22, "D:") ends in "Could not read drive D:".
    std::string text = entry->text;
    text += appended;
    ShowMessageBox(text, entry->type);
    return;
  }
  // An unknown number still gives the user something to report; `appended` is not shown in this
  // case.
  ShowMessageBox("Message code # " + std::to_string(number), Custom);
}

void ShowMessageBox(std::string_view text, DialogType type) {
  platform::Messages().ShowDialog(type, text, platform::mbOK);
}

// Only the length decides: "c" becomes "C:", while "c:" has two characters and stays as it is, and
// so does an empty string.
std::string DriveName(std::string_view drive) {
  if (drive.size() == 1) return std::string(1, UpperAZ(drive[0])) + ":";
  return std::string(drive);
}

void ShowDiskSpaceMessage(int64_t neededBytes, int64_t availableBytes, std::string_view drive) {
  // Both sizes go through WholeK: 1500 bytes needed and 1000 available read "2K needed, only 1K
  // available."
  const std::string text = "Not enough space on disk " + DriveName(drive) + "\r\n" +
                           std::to_string(WholeK(neededBytes)) + "K needed, only " +
                           std::to_string(WholeK(availableBytes)) + "K available." + "\r\n" +
                           "Delete unnecessary files to free up space.";
  ShowMessageBox(text, Error);
}

// Only the caption is cut; the text reaches the sink at full length.
int AlertBox(std::string_view text, std::string_view caption, unsigned style) {
  return platform::Messages().AlertBox(text, CutTo(caption, 80), style);
}

}  // namespace kb
