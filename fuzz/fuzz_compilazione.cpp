// The fuzzing entry point of the whole compilation: one input, cut at its first
// NUL byte into a line description and a train description, is compiled from
// memory as the installer compiles it from its files, and the compiled files
// are produced in memory by the real writers: each must have exactly the
// length the workspace implies and be read back by the reader of compiled
// files, which refuses nothing the compiler can write. Anything else aborts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/memorizza_percorso.h"
#include "finish/passata_finale.h"
#include "model/area_lavoro.h"
#include "model/file_compilati.h"
#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "reading/osservatore.h"

namespace {

[[noreturn]] void discordanza(const std::string& file, const std::string& perche) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), perche.c_str());
  std::abort();
}

void controlla_lunghezza(const std::string& file, size_t trovati, uint64_t attesi) {
  if (trovati != attesi) {
    discordanza(file, std::to_string(trovati) + " bytes written, " + std::to_string(attesi) + " expected");
  }
}

// The compiled bytes read back with the reader every command uses.
template <typename T>
void rileggi(const std::string& file, const std::vector<unsigned char>& byte,
             std::optional<guasto_formato> (*decodifica)(std::span<const uint8_t>, T&), T& destinazione) {
  if (auto g = decodifica(byte, destinazione)) {
    discordanza(file, "refused at byte offset " + std::to_string(g->offset) + ": " + g->motivo);
  }
}

// A complete plan: metres 0 and 1 whole numbers, 2 to L - 2 drawn, the last
// two empty.
bool tracciato_completo(const tracciato_piano& t) {
  return t.ultimo_metro >= 3 && t.iniziato != 0 && ultimo_disegnato(t) == t.ultimo_metro - 2;
}

// The plan's bytes follow from its length and its stretches alone, and most
// inputs leave those as another input had them: a plan already written and
// read back is not written again, which leaves the fuzzer's time to the
// descriptions (writing and reading back a plan of thousands of metres took
// four fifths of each input's time).
bool piano_nuovo(const tracciato_piano& t) {
  static std::set<std::vector<double>> visti;
  std::vector<double> chiave = {static_cast<double>(t.ultimo_metro), static_cast<double>(t.iniziato)};
  for (const tratto_piano& r : t.tratti) {
    chiave.push_back(r.fine);
    chiave.push_back(r.curvatura);
  }
  if (visti.size() >= 100000) visti.clear();
  return visti.insert(std::move(chiave)).second;
}

void controlla_compilati(const area_lavoro& a) {
  const std::string celle = nome_file_celle(a);
  const std::vector<unsigned char> byte_celle = scrivi_in_memoria([&](scrittore& s) { scrivi_celle_in(s, a); });
  controlla_lunghezza(celle, byte_celle.size(), 15 * static_cast<uint64_t>(ultima_cella(a) + 1));
  std::vector<cella_percorso> lette;
  rileggi(celle, byte_celle, decodifica_celle, lette);

  const std::string punti = nome_file_punti(a);
  const std::vector<unsigned char> byte_punti = scrivi_in_memoria([&](scrittore& s) { scrivi_punti_in(s, a); });
  uint64_t attesi = 0;
  for (const punto& p : a.punti) attesi += 34 + p.nome.size();
  controlla_lunghezza(punti, byte_punti.size(), attesi);
  std::array<punto, numero_punti> letti;
  rileggi(punti, byte_punti, decodifica_punti, letti);

  if (a.scrivi_tracciato == 0 || !piano_nuovo(a.tracciato)) return;
  const std::string piano = nome_file_tracciato(a);
  const std::vector<unsigned char> byte_piano =
      scrivi_in_memoria([&](scrittore& s) { scrivi_tracciato_in(s, a.tracciato); });
  const int32_t L = a.tracciato.ultimo_metro;
  piano_per_metro letto;
  rileggi(piano, byte_piano, decodifica_tracciato, letto);
  // 2 × (L + 1) elements, each tag telling its payload.
  if (letto.ultimo_metro != L) {
    discordanza(piano, "metres 0 to " + std::to_string(letto.ultimo_metro) + ", L is " + std::to_string(L));
  }
  if (tracciato_completo(a.tracciato)) {
    controlla_lunghezza(piano, byte_piano.size(), 2 * (2 * 4 + (static_cast<uint64_t>(L) - 3) * 10 + 2 * 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  const std::string_view ingresso(reinterpret_cast<const char*>(dati), quanti);
  const size_t taglio = ingresso.find('\0');
  const std::string_view linea = ingresso.substr(0, taglio);
  const std::string_view treno = taglio == std::string_view::npos ? std::string_view{} : ingresso.substr(taglio + 1);

  static area_lavoro a;
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  osservatore_lettura osservatore;
  std::vector<abbattimento_aggiunto> aggiunti;
  opzioni_compilazione opzioni;
  opzioni.osservatore = &osservatore;
  opzioni.aggiunti = &aggiunti;
  const int32_t intestazione =
      compila(a, 1, descrizioni_in_memoria(linea, treno, nome_descrizione_linea(a), nome_descrizione_treno(a)), opzioni);

  // Written as `scenario compile --force` writes: whenever the workspace is
  // sized and the header places were free, whatever code was recorded.
  if (dimensionato(a) && intestazione == 0) controlla_compilati(a);
  return 0;
}
