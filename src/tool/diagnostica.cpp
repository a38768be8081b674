// Formatting of messages with their source line and caret.
#include "tool/diagnostica.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "model/utf8.h"
#include "model/windows_1252.h"
#include "platform/piattaforma.h"

namespace {

constexpr size_t larghezza_mostrata = 100;

const char* rosso(bool colori) { return colori ? "\033[1;31m" : ""; }
const char* viola(bool colori) { return colori ? "\033[1;35m" : ""; }
const char* grassetto(bool colori) { return colori ? "\033[1m" : ""; }
const char* normale(bool colori) { return colori ? "\033[0m" : ""; }

// A text as the terminal shows it, one entry per character, each in UTF-8,
// with the offset of its first byte. A text in UTF-8 is shown as it is; any
// other is a description's Windows-1252, shown by its characters. Control
// characters would reach the terminal as they are and could drive it (escape
// sequences): each is shown as one '?', a tab as a blank, so that the caret
// still lines up.
struct caratteri_mostrati {
  std::vector<std::string> caratteri;
  std::vector<size_t> inizi;
};

caratteri_mostrati mostra(std::string_view testo) {
  caratteri_mostrati m;
  size_t i = 0;
  char32_t c = 0;
  while (i < testo.size() && decodifica_utf8(testo, i, c)) {
  }
  const bool utf8 = i == testo.size();
  i = 0;
  while (i < testo.size()) {
    const size_t inizio = i;
    if (!utf8 || !decodifica_utf8(testo, i, c)) c = carattere_1252(static_cast<unsigned char>(testo[i++]));
    if (c == '\t') c = ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = '?';  // the bytes Windows-1252 leaves unused give 0
    std::string carattere;
    codifica_utf8(carattere, c);
    m.caratteri.push_back(std::move(carattere));
    m.inizi.push_back(inizio);
  }
  return m;
}

std::string unisci(const std::vector<std::string>& caratteri, size_t da, size_t a) {
  std::string testo;
  for (size_t k = da; k < a && k < caratteri.size(); ++k) testo += caratteri[k];
  return testo;
}

std::string stampabile(std::string_view testo) {
  const caratteri_mostrati m = mostra(testo);
  return unisci(m.caratteri, 0, m.caratteri.size());
}

constexpr std::string_view segno_ordine = "\xEF\xBB\xBF";

}  // namespace

void chiudi_righe(righe_di_file& r) {
  if (r.f != nullptr) std::fclose(r.f);
  r.f = nullptr;
}

std::string riga_numero(righe_di_file& r, int32_t riga) {
  if (riga < 1) return "";
  if (r.f == nullptr || riga < r.corrente) {
    chiudi_righe(r);
    r.f = apri_file(r.file, "rb");
    r.corrente = 1;
    r.precedente = 0;
    if (r.f == nullptr) return "";
  }
  std::string testo;
  int c = 0;
  while ((c = std::fgetc(r.f)) != EOF) {
    const int prima = r.precedente;
    r.precedente = c;
    if (c == '\n' && prima == '\r') continue;  // the LF of a CR LF ends the same line
    if (c == '\r' || c == '\n') {
      if (r.corrente++ == riga) return testo;
      continue;
    }
    if (r.corrente == riga && testo.size() < (1u << 20)) testo.push_back(static_cast<char>(c));
  }
  // The file ends: its last line may lack a line end.
  return r.corrente == riga ? testo : "";
}

std::string riga_del_file(const std::filesystem::path& file, int32_t riga) {
  righe_di_file r;
  r.file = file;
  std::string testo = riga_numero(r, riga);
  chiudi_righe(r);
  return testo;
}

namespace {

// An error ends with the command that explains its code.
std::string suggerimento(const messaggio& m) {
  if (!m.errore || m.codice == 0) return "";
  return " (scenario explain " + std::to_string(m.codice) + ")";
}

void stampa_con_righe(std::FILE* uscita, const messaggio& m, bool colori, righe_di_file& righe) {
  std::string luogo = m.file;
  if (!luogo.empty() && m.riga > 0) {
    luogo.push_back(':');
    luogo.append(std::to_string(m.riga));
  }
  if (!luogo.empty()) luogo += ": ";
  std::string etichetta = m.errore ? "error" : "warning";
  if (m.errore && m.codice != 0) etichetta += " " + std::to_string(m.codice);
  if (!m.dove.empty()) etichetta += " " + m.dove;
  std::fprintf(uscita, "%s%s%s%s%s: %s\n", grassetto(colori), luogo.c_str(), m.errore ? rosso(colori) : viola(colori),
               etichetta.c_str(), normale(colori), (stampabile(m.testo) + suggerimento(m)).c_str());
  if (m.file.empty() || m.riga < 1) return;
  if (righe.file != percorso_da_testo(m.file)) {
    chiudi_righe(righe);
    righe = righe_di_file{};
    righe.file = percorso_da_testo(m.file);
  }
  std::string riga = riga_numero(righe, m.riga);
  if (riga.empty()) return;
  // The caret stands under the character that begins at the message's column.
  size_t colonna = m.colonna > 0 ? static_cast<size_t>(m.colonna - 1) : 0;
  if (m.riga == 1 && riga.starts_with(segno_ordine)) {  // a byte-order mark shows nothing
    riga.erase(0, segno_ordine.size());
    if (!m.colonna_in_caratteri) colonna = colonna > segno_ordine.size() ? colonna - segno_ordine.size() : 0;
  }
  const caratteri_mostrati mostrati = mostra(riga);
  const size_t n = mostrati.caratteri.size();
  if (!m.colonna_in_caratteri) {
    size_t k = 0;
    while (k < n && mostrati.inizi[k] < colonna) ++k;
    colonna = k;
  }
  if (colonna > n) colonna = n;
  size_t inizio = 0, fine = n;
  if (n > larghezza_mostrata) {
    inizio = colonna > larghezza_mostrata / 2 ? colonna - larghezza_mostrata / 2 : 0;
    fine = std::min(n, inizio + larghezza_mostrata);
  }
  std::string testo = unisci(mostrati.caratteri, inizio, fine);
  colonna -= inizio;
  if (inizio > 0) {
    testo = "..." + testo;
    colonna += 3;
  }
  if (fine < n) testo += "...";
  const std::string prima = "    ";
  std::fprintf(uscita, "%s%s\n%s%s%s^%s\n", prima.c_str(), testo.c_str(), prima.c_str(), std::string(colonna, ' ').c_str(),
               colori ? "\033[1;32m" : "", normale(colori));
}

}  // namespace

void stampa_messaggio(std::FILE* uscita, const messaggio& m, bool colori) {
  righe_di_file righe;
  stampa_con_righe(uscita, m, colori, righe);
  chiudi_righe(righe);
}

void stampa_messaggi(std::FILE* uscita, const std::vector<messaggio>& messaggi, bool colori) {
  // One reader per file, so that messages in line order read each file once.
  std::map<std::string, righe_di_file> righe;
  for (const messaggio& m : messaggi) stampa_con_righe(uscita, m, colori, righe[m.file]);
  for (auto& [file, r] : righe) chiudi_righe(r);
}

std::string conteggio(int64_t errori, int64_t avvisi) {
  auto conta = [](int64_t n, const char* uno, const char* molti) { return std::to_string(n) + " " + (n == 1 ? uno : molti); };
  return conta(errori, "error", "errors") + ", " + conta(avvisi, "warning", "warnings");
}
