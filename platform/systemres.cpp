/*
 * Measures the machine through Linux and POSIX calls and hands the results out behind one
 * replaceable provider. Callers reach the provider through a file-wide pointer that starts at a
 * static real implementation, and installing another redirects later lookups. Queries keep no
 * results, so each call measures afresh.
 */
#include "systemres.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace kb::platform {
namespace {

int64_t AvailableFromMeminfo() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  int64_t kilobytes = 0;
  std::string unit;
  // Reads name, number and unit as a triple; a file that cannot be opened or parsed ends the loop
  // and yields -1.
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return -1;
}

class RealSystemResources final : public SystemResources {
 public:
  int64_t FreeMemoryBytes() override {
    if (const int64_t available = AvailableFromMeminfo(); available >= 0) return available;
    // Second choice, used when the kernel's own estimate was not found: available physical pages
    // times page size.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return static_cast<int64_t>(pages) * pageSize;
    return INT64_MAX;  // nothing to measure by: never refuse for want of a figure
  }

  int FreeResourcesPercent(ResourceKind) override { return 100; }

  int64_t FreeDiskBytes(const std::filesystem::path& folder) override {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return -1;
    // f_bavail leaves out blocks reserved for root and counts in f_frsize units: 1000 blocks of
    // 4096 give 4096000 bytes.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
  }

  bool IsWritable(const std::filesystem::path& folder) override {
    // mkstemp overwrites the six X's in place, so the buffer must be writable and afterwards holds
    // the name to unlink.
    std::string probe = (folder.empty() ? std::filesystem::path(".") : folder) / ".kbwriteXXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
  }

  bool FileExists(const std::filesystem::path& file) override {
    std::error_code error;
    return std::filesystem::exists(file, error);
  }

  uint32_t TickCount() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncation wraps after about 49.7 days; unsigned subtraction still works across it: from
    // 4294967290 to 5 is 11 ms.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }

  void PauseBetweenPolls() override { std::this_thread::sleep_for(std::chrono::microseconds(100)); }
};

RealSystemResources gReal;
SystemResources* gProvider = &gReal;

}  // namespace

SystemResources& Resources() { return *gProvider; }

// The pointer is borrowed, so a provider must outlive its installation; nested ones must be
// restored in reverse order.
SystemResources* InstallSystemResources(SystemResources* provider) {
  SystemResources* previous = gProvider;
  gProvider = provider != nullptr ? provider : &gReal;
  return previous;
}

}  // namespace kb::platform
