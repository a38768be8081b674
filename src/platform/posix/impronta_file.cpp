// A file's print on POSIX systems: its device, inode, size and
// modification and change times from stat(), for watching it.
#include "platform/impronta_file.h"

#include <sys/stat.h>

namespace {

int64_t nanosecondi(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

impronta_file impronta(const std::filesystem::path& file) {
  struct stat s {};
  if (stat(file.c_str(), &s) != 0) return {};
  return {true,
          static_cast<uint64_t>(s.st_dev),
          static_cast<uint64_t>(s.st_ino),
          static_cast<uint64_t>(s.st_size),
          nanosecondi(s.st_mtim),
          nanosecondi(s.st_ctim)};
}
