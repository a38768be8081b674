// The platform layer: the few things the programs ask of the operating system
// and its window system. One implementation per platform, chosen at build time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The running program's own executable file; empty when the system does not
// tell it.
std::filesystem::path file_programma();

// The folder that holds the running program's executable file (the current
// folder when the system does not tell it).
inline std::filesystem::path cartella_programma() {
  const std::filesystem::path file = file_programma();
  return file.empty() ? std::filesystem::current_path() : file.parent_path();
}

// Makes a file executable for those who may read it (on Windows the name's
// .exe does that, and nothing is changed).
std::error_code rendi_eseguibile(const std::filesystem::path& file);

// Shows the waiting window ("Attendere") and paints it once; the run then
// does its work without servicing the window again.
void mostra_attesa();

// Shows a message in a modal box with a single OK button and waits for it.
void mostra_messaggio(const std::string& testo);

// Ends the process at once with the given exit status.
[[noreturn]] void termina(int stato);

// Standard input and output carry bytes as they are, with no line-end
// translation (Windows would turn LF into CR LF): for the language server's
// framed messages.
void flussi_standard_binari();

// Reads up to `quanti` bytes of standard input as they come, beside the C
// library's stream (a thread may wait here while another ends the program);
// 0 at its end or on a failure.
size_t leggi_ingresso_standard(char* dati, size_t quanti);

// The program's arguments after its name, in UTF-8 whatever the platform hands
// over (Windows passes them in its ANSI code page, which cannot hold every name).
std::vector<std::string> argomenti_programma(int argc, char** argv);

// Paths from and to the UTF-8 texts the programs work in: a narrow string
// means the ANSI code page to Windows, so every conversion goes through these.
inline std::filesystem::path percorso_da_testo(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string testo_da_percorso(const std::filesystem::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// A file's identity: the volume that holds it and its number there (device and
// inode; on Windows the volume's serial number and the file index), the same
// through every name the file has (a link, another spelling of its path).
struct identita_file {
  uint64_t volume = 0;
  uint64_t indice = 0;
  bool operator==(const identita_file&) const = default;
};

// The identity of the file a path leads to, links followed; nullopt when
// there is none.
std::optional<identita_file> identita(const std::filesystem::path& file);

// Opens a file by path (wide-character on Windows), as std::fopen does.
std::FILE* apri_file(const std::filesystem::path& percorso_file, const char* modo);

// Moves an open file's position to byte `posizione` (past its end too, to
// write there); false when the system refuses.
bool sposta_a(std::FILE* file, uint64_t posizione);

// Why a file call failed, in the words the system gives its users, in their
// language: on Windows the text of the system's own code for the failure (the
// C library's errno says less: to it a file locked by another program and a
// file the user may not change are both EACCES); elsewhere strerror's text.
// The code is read right after the failing call, and `azzera_guasto` before
// the call makes sure that no earlier failure is read in its place.
void azzera_guasto();
std::string motivo_sistema();                         // of the C library call just made
std::string motivo_sistema(const std::error_code& e);  // of the std::filesystem call just made
std::string motivo_errno(int numero);                  // of a condition that errno names
