// The platform layer on Windows, files and process: the program's folder from
// the running executable and files opened by their wide-character path, so
// that a folder whose name holds non-ASCII characters works, and the reasons
// of failed file calls in the system's own words.
#include "platform/piattaforma.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string utf8(const wchar_t* largo) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, largo, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  std::string testo(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, largo, -1, testo.data(), n, nullptr, nullptr);
  testo.resize(static_cast<size_t>(n - 1));
  return testo;
}

// The system's text for one of its error codes, in the user's language (the
// neutral language with the default sublanguage), without its closing line end.
std::string testo_sistema(DWORD codice) {
  wchar_t* testo = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, codice, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<LPWSTR>(&testo), 0, nullptr);
  if (n == 0) return "system error " + std::to_string(codice);
  while (n > 0 && (testo[n - 1] == L'\r' || testo[n - 1] == L'\n' || testo[n - 1] == L' ')) --n;
  testo[n] = L'\0';
  std::string risultato = utf8(testo);
  LocalFree(testo);
  return risultato;
}

// The system's code for a condition that errno names, where it has one. A
// directory in a file's place is refused with ERROR_ACCESS_DENIED, which is
// what the system answers a program that creates a file there.
DWORD codice_da_errno(int numero) {
  switch (numero) {
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    default:
      return 0;
  }
}

}  // namespace

std::filesystem::path file_programma() {
  std::wstring nome(MAX_PATH, L'\0');
  for (;;) {
    DWORD lunghezza = GetModuleFileNameW(nullptr, nome.data(), static_cast<DWORD>(nome.size()));
    if (lunghezza == 0) return {};
    if (lunghezza < nome.size()) {
      nome.resize(lunghezza);
      return std::filesystem::path(nome);
    }
    // A full buffer means the name was cut short: a long path, try again larger.
    nome.resize(nome.size() * 2);
  }
}

std::error_code rendi_eseguibile(const std::filesystem::path&) { return {}; }

void flussi_standard_binari() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

size_t leggi_ingresso_standard(char* dati, size_t quanti) {
  const int letti = _read(0, dati, static_cast<unsigned>(std::min<size_t>(quanti, 1u << 30)));
  return letti > 0 ? static_cast<size_t>(letti) : 0;
}

void termina(int stato) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(stato));
}

std::optional<identita_file> identita(const std::filesystem::path& file) {
  // Opened only to read its record (a folder too), sharing everything.
  HANDLE h = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION i{};
  const BOOL letto = GetFileInformationByHandle(h, &i);
  CloseHandle(h);
  if (!letto) return std::nullopt;
  return identita_file{i.dwVolumeSerialNumber, (static_cast<uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow};
}

std::FILE* apri_file(const std::filesystem::path& percorso_file, const char* modo) {
  std::wstring modo_largo(modo, modo + std::strlen(modo));
  return _wfopen(percorso_file.c_str(), modo_largo.c_str());
}

bool sposta_a(std::FILE* file, uint64_t posizione) {
  if (posizione > static_cast<uint64_t>(INT64_MAX)) return false;
  return _fseeki64(file, static_cast<__int64>(posizione), SEEK_SET) == 0;
}


std::vector<std::string> argomenti_programma(int argc, char** argv) {
  // What the tool prints is UTF-8 too, names of files and places included.
  SetConsoleOutputCP(CP_UTF8);
  int n = 0;
  LPWSTR* larghi = CommandLineToArgvW(GetCommandLineW(), &n);
  if (larghi == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> argomenti;
  for (int i = 1; i < n; ++i) argomenti.push_back(utf8(larghi[i]));
  LocalFree(larghi);
  return argomenti;
}

void azzera_guasto() {
  errno = 0;
  SetLastError(ERROR_SUCCESS);
}

std::string motivo_errno(int numero) {
  const DWORD codice = codice_da_errno(numero);
  return codice != 0 ? testo_sistema(codice) : std::strerror(numero);
}

std::string motivo_sistema() {
  const DWORD codice = GetLastError();
  return codice != 0 ? testo_sistema(codice) : motivo_errno(errno != 0 ? errno : EIO);
}

// The library reports some failures in errno's terms (a refused rename is EACCES
// or EIO to it); the system's code, read at once, says which failure it was.
std::string motivo_sistema(const std::error_code& e) {
  const DWORD codice = GetLastError();
  if (codice != 0) return testo_sistema(codice);
  return e.category() == std::generic_category() ? motivo_errno(e.value()) : e.message();
}
