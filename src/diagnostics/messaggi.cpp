// Formatting of messages with their source line and caret.
#include "diagnostics/messaggi.h"

#include <map>

#include "model/testo_uscita.h"
#include "model/utf8.h"

namespace {

constexpr size_t larghezza_mostrata = 100;
constexpr size_t riga_massima = size_t{1} << 20;

const char* rosso(bool colori) { return colori ? "\033[1;31m" : ""; }
const char* viola(bool colori) { return colori ? "\033[1;35m" : ""; }
const char* grassetto(bool colori) { return colori ? "\033[1m" : ""; }
const char* normale(bool colori) { return colori ? "\033[0m" : ""; }

// Columns a printable text takes: one for each character.
size_t colonne(std::string_view testo) {
  size_t n = 0;
  for (char c : testo) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The byte of a UTF-8 line where its character `carattere` (from 0) begins:
// the column of a description converted from UTF-8 counts characters, and
// its first line's byte-order mark was dropped before reading.
size_t byte_del_carattere(std::string_view riga, size_t carattere, bool prima_riga) {
  constexpr std::string_view segno_ordine = "\xEF\xBB\xBF";
  size_t i = prima_riga && riga.starts_with(segno_ordine) ? segno_ordine.size() : 0;
  for (size_t k = 0; k < carattere && i < riga.size(); ++k) {
    char32_t c = 0;
    if (!decodifica_utf8(riga, i, c)) ++i;
  }
  return i;
}

}  // namespace

std::string riga_numero(righe_di_testo& r, int32_t riga) {
  if (riga < 1) return "";
  if (riga < r.corrente) {
    r.pos = 0;
    r.corrente = 1;
  }
  const std::string_view t = r.testo;
  while (r.pos < t.size()) {
    size_t fine = r.pos;
    while (fine < t.size() && t[fine] != '\r' && t[fine] != '\n') ++fine;
    const std::string_view questa = t.substr(r.pos, fine - r.pos);
    // The LF of a CR LF ends the same line.
    size_t dopo = fine < t.size() ? fine + 1 : fine;
    if (fine < t.size() && t[fine] == '\r' && dopo < t.size() && t[dopo] == '\n') ++dopo;
    r.pos = dopo;
    if (r.corrente++ == riga) return std::string(questa.substr(0, riga_massima));
  }
  return "";
}

std::string riga_del_testo(std::string_view testo, int32_t riga) {
  righe_di_testo r{testo};
  return riga_numero(r, riga);
}

namespace {

// An error ends with the command that explains its code.
std::string suggerimento(const messaggio& m) {
  if (!m.errore || m.codice == 0) return "";
  return " (scenario explain " + std::to_string(m.codice) + ")";
}

// The text of a message's file among those read; empty when it is not there.
std::string_view testo_di(std::span<const testo_letto> testi, const std::string& nome) {
  for (const testo_letto& t : testi) {
    if (t.nome == nome) return t.testo;
  }
  return {};
}

void stampa_con_righe(std::FILE* uscita, const messaggio& m, bool colori, righe_di_testo& righe) {
  std::string luogo = m.file;
  if (!luogo.empty() && m.riga > 0) {
    luogo.push_back(':');
    luogo.append(std::to_string(m.riga));
  }
  if (!luogo.empty()) luogo += ": ";
  std::string etichetta = m.errore ? "error" : "warning";
  if (m.errore && m.codice != 0) etichetta += " " + std::to_string(m.codice);
  if (!m.dove.empty()) etichetta += " " + m.dove;
  std::fprintf(uscita, "%s%s%s%s%s: %s\n", grassetto(colori), testo_stampabile(luogo).c_str(),
               m.errore ? rosso(colori) : viola(colori), etichetta.c_str(), normale(colori),
               (testo_stampabile(m.testo) + suggerimento(m)).c_str());
  if (m.file.empty() || m.riga < 1) return;
  std::string riga = riga_numero(righe, m.riga);
  if (riga.empty()) return;
  size_t colonna = m.colonna > 0 ? static_cast<size_t>(m.colonna - 1) : 0;
  if (m.colonna_in_caratteri) colonna = byte_del_carattere(riga, colonna, m.riga == 1);
  if (colonna > riga.size()) colonna = riga.size();
  std::string prima = "    ";
  if (riga.size() > larghezza_mostrata) {
    const size_t inizio = colonna > larghezza_mostrata / 2 ? colonna - larghezza_mostrata / 2 : 0;
    const bool tagliata_prima = inizio > 0;
    const bool tagliata_dopo = inizio + larghezza_mostrata < riga.size();
    riga = riga.substr(inizio, larghezza_mostrata);
    colonna -= inizio;
    if (tagliata_prima) {
      riga = "..." + riga;
      colonna += 3;
    }
    if (tagliata_dopo) riga += "...";
  }
  // A tab shows as a blank; every other control byte escaped, the caret
  // still under the field.
  for (char& c : riga) {
    if (c == '\t') c = ' ';
  }
  const std::string davanti = testo_stampabile(std::string_view(riga).substr(0, colonna));
  const std::string mostrata = davanti + testo_stampabile(std::string_view(riga).substr(colonna));
  std::fprintf(uscita, "%s%s\n%s%s%s^%s\n", prima.c_str(), mostrata.c_str(), prima.c_str(),
               std::string(colonne(davanti), ' ').c_str(), colori ? "\033[1;32m" : "", normale(colori));
}

}  // namespace

void stampa_messaggio(std::FILE* uscita, const messaggio& m, bool colori, std::span<const testo_letto> testi) {
  righe_di_testo righe{testo_di(testi, m.file)};
  stampa_con_righe(uscita, m, colori, righe);
}

void stampa_messaggi(std::FILE* uscita, const std::vector<messaggio>& messaggi, bool colori,
                     std::span<const testo_letto> testi) {
  // One reader per text, so that messages in line order read each text once.
  std::map<std::string, righe_di_testo> righe;
  for (const messaggio& m : messaggi) {
    auto [voce, nuova] = righe.try_emplace(m.file);
    if (nuova) voce->second.testo = testo_di(testi, m.file);
    stampa_con_righe(uscita, m, colori, voce->second);
  }
}

std::string conteggio(int64_t errori, int64_t avvisi) {
  auto conta = [](int64_t n, const char* uno, const char* molti) { return std::to_string(n) + " " + (n == 1 ? uno : molti); };
  return conta(errori, "error", "errors") + ", " + conta(avvisi, "warning", "warnings");
}
