// A file's print on Windows: its volume serial number, file index, size
// and last write time, for watching it.
#include "platform/impronta_file.h"

#include <windows.h>

namespace {

uint64_t unisci(DWORD alto, DWORD basso) { return (static_cast<uint64_t>(alto) << 32) | basso; }

}  // namespace

impronta_file impronta(const std::filesystem::path& file) {
  // Opened only to read its record, sharing everything, so that an editor
  // saving the file at the same moment is never refused.
  HANDLE h = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION i{};
  const BOOL letto = GetFileInformationByHandle(h, &i);
  CloseHandle(h);
  if (!letto) return {};
  return {true,
          i.dwVolumeSerialNumber,
          unisci(i.nFileIndexHigh, i.nFileIndexLow),
          unisci(i.nFileSizeHigh, i.nFileSizeLow),
          static_cast<int64_t>(unisci(i.ftLastWriteTime.dwHighDateTime, i.ftLastWriteTime.dwLowDateTime)),
          0};
}
