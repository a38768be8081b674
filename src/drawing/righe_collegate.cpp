// Linking a compiled scenario's objects to the description rows behind them.
#include "drawing/righe_collegate.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/memorizza_percorso.h"
#include "finish/passata_finale.h"
#include "model/codifica_descrizioni.h"
#include "model/lettura_compilati.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "reading/descrizioni.h"
#include "reading/osservatore.h"

namespace {

// Reads one description whole into testo, or returns why it cannot. A path whose status cannot be
// read is an error; a missing file gets the plain strerror text of ENOENT in place of the system's
// message. A path that is not a regular file, a failed read, or a file longer than
// lunghezza_massima_descrizione are errors too.
std::optional<errore_file> leggi_descrizione(const std::string& nome, std::string& testo) {
  const std::filesystem::path file = percorso_da_testo(nome);
  std::error_code e;
  const auto stato = std::filesystem::status(file, e);
  if (e) return errore_file{file, e.value() == ENOENT ? std::strerror(ENOENT) : e.message()};
  if (!std::filesystem::is_regular_file(stato)) return errore_file{file, "not a regular file"};
  const lettura_intera letta = carica_file(file, testo, lunghezza_massima_descrizione);
  if (letta.errore) return letta.errore;
  if (letta.oltre_limite) return errore_file{file, "larger than any description (64 MiB)"};
  return std::nullopt;
}

// Takes the rows of the line description when the object came from in_linea, and the train's
// otherwise. It copies row o.riga, counted from 1, into the link. A row number of 0, a negative
// one, or one past the end keeps the link's number but leaves its text empty.
riga_collegata collegata(const oggetto_piazzato& o, const std::array<std::vector<std::string>, 2>& righe) {
  const auto& testo = righe[o.descrizione == in_linea ? 0 : 1];
  riga_collegata r{o.descrizione, o.riga, {}};
  if (o.riga >= 1 && static_cast<size_t>(o.riga) <= testo.size()) r.testo = testo[static_cast<size_t>(o.riga - 1)];
  return r;
}

}  // namespace

// Starts with one empty line, so an empty text gives one empty line and a text ending in a break
// gives a final empty one. For example, "a\r\nb\rc\n" gives "a", "b", "c", "".
std::vector<std::string> righe_del_testo(const std::string& testo) {
  std::vector<std::string> righe(1);
  for (size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c != '\r' && c != '\n') {
      righe.back().push_back(c);
      continue;
    }
    // A CR directly followed by LF is one break, so the LF is skipped rather than opening a
    // second, empty line.
    if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    righe.emplace_back();
  }
  return righe;
}

std::optional<errore_file> collega_righe(const std::string& file_linea, const std::string& file_treno,
                                         const std::string& nome_linea, const std::string& nome_treno,
                                         const byte_mostrati& mostrati, righe_collegate& righe, bool utf8) {
  // Clears any earlier result first, so every return below leaves a fresh righe with both names
  // set. After a read error the stato is still assenti.
  righe = righe_collegate{};
  righe.file = {file_linea, file_treno};
  std::array<std::string, 2> testi;
  if (auto e = leggi_descrizione(file_linea, testi[0])) return e;
  if (auto e = leggi_descrizione(file_treno, testi[1])) return e;
  // With utf8, each text is converted to Windows-1252 before compiling. The first conversion
  // problem marks the rows superate, with a note naming that file and its row, and returns no
  // error, since the file itself was read.
  for (size_t k = 0; utf8 && k < 2; ++k) {
    std::string convertito;
    const std::vector<intoppo_codifica> intoppi = da_utf8_a_1252(testi[k], convertito, 1);
    if (!intoppi.empty()) {
      righe.stato = stato_righe::superate;
      righe.nota = descrivi(errore_file{percorso_da_testo(righe.file[k]),
                                        intoppi[0].motivo + ": the rows are not linked to the objects", intoppi[0].riga});
      return std::nullopt;
    }
    testi[k] = std::move(convertito);
  }

  area_lavoro a;
  a.nome_linea = nome_linea;
  a.nome_treno = nome_treno;
  osservatore_lettura o;
  o.avvisa_utf8 = !utf8;
  std::vector<abbattimento_aggiunto> aggiunti;
  const int32_t intestazione = compila(a, mostrati.con_piano ? 1 : 0,
                                       descrizioni_in_memoria(testi[0], testi[1], percorso_da_testo(file_linea),
                                                              percorso_da_testo(file_treno)),
                                       {&o, &aggiunti});
  // A nonzero value returned by compila takes precedence over the error code the work area
  // records.
  const int32_t codice = intestazione != 0 ? intestazione : a.codice_errore;
  righe.stato = stato_righe::superate;
  // A failed compilation or an area that is not dimensioned is not an error: the links stay empty
  // and the note gives the code.
  if (codice != 0 || !dimensionato(a)) {
    righe.nota = "the descriptions do not compile (error " + std::to_string(codice) +
                 "): their rows are not linked to the objects";
    return std::nullopt;
  }
  // The new compilation must match the shown bytes exactly. The plan bytes are compared only when
  // a plan was shown.
  const byte_compilati compilati = compilati_in_memoria(a);
  auto uguali = [](const std::vector<unsigned char>& a, const std::vector<uint8_t>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
  };
  if (!uguali(compilati.punti, mostrati.punti) || !uguali(compilati.celle, mostrati.celle) ||
      (mostrati.con_piano && !uguali(compilati.tracciato, mostrati.tracciato))) {
    righe.nota = "the descriptions are stale: they no longer compile to these files, so their rows are not linked";
    return std::nullopt;
  }
  // Replaces the whole result, stato and nota included, with the links heard while compiling. The
  // texts passed are the converted ones, so each row reads as the compiler saw it.
  righe = righe_della_compilazione(o, aggiunti, righe.file, testi);
  return std::nullopt;
}

righe_collegate righe_della_compilazione(const osservatore_lettura& o, const std::vector<abbattimento_aggiunto>& aggiunti,
                                         const std::array<std::string, 2>& file, const std::array<std::string, 2>& testi) {
  righe_collegate righe;
  righe.stato = stato_righe::collegate;
  righe.file = file;
  const std::array<std::vector<std::string>, 2> linee{righe_del_testo(testi[0]), righe_del_testo(testi[1])};
  for (const auto& [cella, oggetto] : o.oggetti) righe.celle[cella] = collegata(oggetto, linee);
  for (const auto& [slot, oggetto] : o.slot) righe.slot[slot] = collegata(oggetto, linee);
  // Each cell the finishing pass added leaves the cell links and is listed with its rule instead.
  // So after this loop, no added cell is also in celle.
  for (const abbattimento_aggiunto& x : aggiunti) {
    righe.celle.erase(x.cella);
    righe.aggiunte[x.cella] = x.regola;
  }
  return righe;
}
