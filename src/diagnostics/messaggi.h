// Messages for scenario authors, printed the way compilers print them:
// "FILE:LINE: error 16 at 2500 m: TEXT" or "FILE:LINE: warning: TEXT", the
// offending line, and a caret under the field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A column beyond any line: the caret stands after the line's last byte.
inline constexpr int32_t colonna_fine_riga = INT32_MAX;

struct messaggio {
  std::string file;      // as the author named it; empty when there is no file
  int32_t riga = 0;      // from 1; 0 when the message has no line
  int32_t colonna = 0;   // from 1
  bool errore = true;    // error or warning
  int32_t codice = 0;    // the recorded code of an error
  std::string dove;      // where along the line ("at 2500 m"), when the code has a place
  std::string testo;
  std::string tipo;      // a warning's stable kind (avviso_lettura), for --json
  // The column counts the line's characters (the file was converted from
  // UTF-8 before reading), not its bytes.
  bool colonna_in_caratteri = false;
  // The row the message names ("already holds the signal of line 36"): its
  // file, as the author named it, and its line; none when 0.
  std::string file_collegato;
  int32_t riga_collegata = 0;
};

// A file the messages point at, as the compilation read it: the name the
// messages give it, and its bytes.
struct testo_letto {
  std::string nome;
  std::string_view testo;
};

// Prints the message, then the line it points at with a caret under the field
// (a long line is cut around the field), the line taken from the text of the
// message's file among `testi`. Whatever the text holds is printed escaped.
void stampa_messaggio(std::FILE* uscita, const messaggio& m, bool colori, std::span<const testo_letto> testi);

// Prints the messages in their order. Each text is read on from where the
// previous message left it, so that messages in line order cost one pass over
// it however many there are.
void stampa_messaggi(std::FILE* uscita, const std::vector<messaggio>& messaggi, bool colori,
                     std::span<const testo_letto> testi);

// A text read line by line in increasing order of line numbers; asking for an
// earlier line starts again from the top.
struct righe_di_testo {
  std::string_view testo;
  size_t pos = 0;        // where the next line begins
  int32_t corrente = 1;  // that line's number
};

// Line `riga` of the text, without its line end (at most its first MiB);
// empty when there is none. The line ends are the field reader's.
std::string riga_numero(righe_di_testo& r, int32_t riga);

// Line `riga` of a text, without its line end; empty when there is none.
std::string riga_del_testo(std::string_view testo, int32_t riga);

// "1 error, 3 warnings"
std::string conteggio(int64_t errori, int64_t avvisi);
