#pragma once
// Guards run before risky actions: a memory and system-resource check, free-space queries,
// a check that the program folder is reachable, and small folder helpers. They show their own
// numbered messages (base/messages.h) and tell the caller whether to stop. Their figures come
// from the installed platform::SystemResources.
//
// Drives: this system has no drive letters. Where a routine takes a drive, it takes a folder
// (queried as it is) or a drive spec: a single letter or "X:..." names no drive here and fails
// like a drive without a disk; the empty text is the current folder.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kb {

inline constexpr int64_t kLowMemoryBytes = 128000;
inline constexpr int64_t kOutOfMemoryBytes = 64000;

// True when the action must not go on. Low memory first releases every cached ingredient
// record and measures again; below kOutOfMemoryBytes message 16 is shown and the program ends;
// below kLowMemoryBytes message 15; free resources not above extraPercent + 6 give message 20.
bool CheckMemory(int extraPercent);

// Free system resources in whole percent: kind 1 graphics, 2 user interface, 0 (or any other)
// the lower of the two.
int FreeResourcesPercent(int kind);

// Free bytes of a drive or folder. When the query fails: message 22 with the drive's name,
// failed = true and -1.
int64_t DriveFreeSpace(std::string_view drive, bool& failed);

// True when the drive or folder answers a free-space query; shows nothing.
bool DriveReady(std::string_view drive);

// True when the program file is in the program folder. Otherwise asks for the program disk
// (OK looks again, Cancel gives false). Tests that reach it lay a file "ketlbard" in the
// program folder (KETLBARD_HOME) or install a provider that answers for it.
bool CheckProgramDisk();

// Makes the program folder the current directory; false when neither its trimmed nor its
// stored form can be entered.
bool ChangeToProgramDir();

// The current directory with a trailing "/", or "" when there is none.
std::string CurDirSlash();
void GetCurDirSlash(std::string& folder);

// The global utility state at start-up: forgets the last author and records the cascade steps.
void InitSharedHeap();

// Kept for the calls sprinkled through the program; does nothing.
void TraceMessage(std::string_view text);

// The author text last typed in any recipe window (at most 80 characters).
inline std::string LastAuthor;

// How far each new document window steps from the last: the height of a caption plus a frame,
// the width of a frame plus a caption button. Set by InitSharedHeap.
inline int CaptionFrameHeight = 0;
inline int FrameButtonWidth = 0;

// Registers what frees every cached ingredient record when memory runs low (none at first);
// returns the one it replaces.
std::function<void()> SetCachedRecordRelease(std::function<void()> release);

// Replaces what ends the program when memory is exhausted (by default the process exits);
// returns the one it replaces. Tests install one that records the end.
std::function<void()> SetProgramEndHook(std::function<void()> end);

}  // namespace kb
