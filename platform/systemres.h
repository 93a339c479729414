#pragma once
// What the program learns of the machine it runs on: free memory, free system resources, free
// disk space and writable folders, whether a file exists, and a millisecond tick count. The
// real provider reads the system; tests install one with settable figures
// (platform/testing/recordingsinks.h) so that the guards of base/guards.h can be driven to refuse.
#include <cstdint>
#include <filesystem>

namespace kb::platform {

// The two system resource pools of the original platform.
enum class ResourceKind { Graphics = 1, UserInterface = 2 };

class SystemResources {
 public:
  virtual ~SystemResources() = default;

  // Bytes of memory the system can still give (MemAvailable of /proc/meminfo).
  virtual int64_t FreeMemoryBytes() = 0;
  // Free share of a resource pool in whole percent; this system has no such limit, so 100.
  virtual int FreeResourcesPercent(ResourceKind kind) = 0;
  // Free bytes for the user on the file system of `folder`, or -1 when the query fails.
  virtual int64_t FreeDiskBytes(const std::filesystem::path& folder) = 0;
  // True when a file can be created in `folder` (a write test; read-only media answer false).
  virtual bool IsWritable(const std::filesystem::path& folder) = 0;
  virtual bool FileExists(const std::filesystem::path& file) = 0;
  // Milliseconds since some fixed moment; wraps around.
  virtual uint32_t TickCount() = 0;
  // Called between two polls of the tick count, so a busy wait leaves the processor alone.
  virtual void PauseBetweenPolls() = 0;
};

// The installed provider (never null).
SystemResources& Resources();

// Installs `provider` (nullptr restores the real one); returns the one it replaces.
SystemResources* InstallSystemResources(SystemResources* provider);

}  // namespace kb::platform
