#pragma once
// The gallery's lists, shared by the whole process: the utensil pictures and the video tips by
// name, each name paired with the file at the same index of its files list, and the folders the
// files live in. LoadGalleryLists makes them once at start-up; the gallery and the viewers read
// them, and the video-tip references editor changes the video lists through the edits below,
// which keep names and files paired.
//
// The list files sit in the program folder, one entry a line (CR LF, LF or CR):
//   pictname.lst  utensil picture names, in the names' sorted order
//   pictfile.lst  the picture files, line n belonging to line n of pictname.lst
//   vidname.lst   video tip names, sorted
//   vidfile.lst   the AVI files, line n belonging to line n of vidname.lst
// The folders come from section "Paths" of KETLBARD.INI: TipsPath (default "avi\") and
// UtensilsPath (default "utensils\").
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/lists.h"

namespace kb::frontends {

inline constexpr char kPictureNamesFile[] = "pictname.lst";
inline constexpr char kPictureFilesFile[] = "pictfile.lst";
inline constexpr char kVideoNamesFile[] = "vidname.lst";
inline constexpr char kVideoFilesFile[] = "vidfile.lst";
inline constexpr char kPathsSection[] = "Paths";
inline constexpr char kTipsPathKey[] = "TipsPath";
inline constexpr char kUtensilsPathKey[] = "UtensilsPath";
inline constexpr char kDefaultTipsFolder[] = "avi\\";
inline constexpr char kDefaultUtensilsFolder[] = "utensils\\";
inline constexpr char kThumbnailFolder[] = "160x120\\";
inline constexpr char kFullPictureFolder[] = "320x240\\";
inline constexpr size_t kMaxFolderLength = 255;

// Sorted, duplicates ignored, in the program's case-insensitive order.
THStringList& PictureNames();
THStringList& VideoNames();
// Unsorted, parallel to the names lists by index.
THStringList& PictureFiles();
THStringList& VideoFiles();
std::string& TipsFolder();
std::string& UtensilsFolder();

// Adds `name` at its sorted place in `names` and `file` at the same index of `files`; false
// (nothing changes) when the name is empty or `names` already holds it.
bool AddPair(THStringList& names, THStringList& files, std::string_view name, std::string_view file);

// Reads the folders and the four list files. A missing settings file or key gives the default
// folder, a missing list file an empty list. Lines are taken in pairs: a name whose partner
// line is missing, or whose name an earlier line already holds, is left out with its file, so
// the lists stay paired whatever the files hold.
void LoadGalleryLists();

// Writes VideoNames to vidname.lst and VideoFiles to vidfile.lst; false when either could not
// be written (the old file then stays as it was).
bool SaveVideoLists();

// The path of a gallery file: an entry holding ":" (or beginning with "/") is used as it is;
// otherwise folder + subFolder + entry, below the program folder unless the folder is itself
// absolute. "\" reads as a separator, and each name below the program folder is matched
// whatever its case, as files copied from a CD are upper case.
std::filesystem::path GalleryPath(std::string_view entry, std::string_view folder, std::string_view subFolder);
std::filesystem::path VideoPath(std::string_view file);
std::filesystem::path ThumbnailPath(std::string_view file);
std::filesystem::path FullPicturePath(std::string_view file);

// The thumbnail grid: count div 2 columns by 2 rows; row 0 holds the first half of the list.
int GalleryColumnCount(int pictureCount);
int CellPictureIndex(int column, int row, int pictureCount);

// The video files, each once (in the order they first occur), and the names of one file.
std::vector<std::string> DistinctVideoFiles();
std::vector<std::string> ReferencesOf(std::string_view file);

// Edits of the video lists. Each keeps the lists paired: a name that VideoNames already holds
// (or an empty one) is refused and nothing changes. Return whether the lists changed.
bool AddVideoReference(std::string_view name, std::string_view file);
// Every name of the file goes with it.
bool RemoveVideo(std::string_view file);
bool RemoveVideoReference(std::string_view name);
// The name's file moves to the new name, at that name's sorted place.
bool RenameVideoReference(std::string_view from, std::string_view to);

}  // namespace kb::frontends
