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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/memorizza_percorso.h"
#include "finish/passata_finale.h"
#include "model/area_lavoro.h"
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

void controlla_compilati(const area_lavoro& a, const byte_compilati& b) {
  const std::string celle = nome_file_celle(a);
  controlla_lunghezza(celle, b.celle.size(), 15 * static_cast<uint64_t>(ultima_cella(a) + 1));
  // Kept from input to input, so that reading back reuses their room.
  static std::vector<cella_percorso> lette;
  rileggi(celle, b.celle, decodifica_celle, lette);

  const std::string punti = nome_file_punti(a);
  uint64_t byte_punti = 0;
  for (const punto& p : a.punti) byte_punti += 34 + p.nome.size();
  controlla_lunghezza(punti, b.punti.size(), byte_punti);
  static std::array<punto, numero_punti> letti;
  rileggi(punti, b.punti, decodifica_punti, letti);

  if (a.scrivi_tracciato == 0) return;
  const std::string piano = nome_file_tracciato(a);
  const int32_t L = a.tracciato.ultimo_metro;
  static piano_per_metro letto;
  rileggi(piano, b.tracciato, decodifica_tracciato, letto);
  // 2 × (L + 1) elements, each tag telling its payload.
  if (letto.ultimo_metro != L) {
    discordanza(piano, "metres 0 to " + std::to_string(letto.ultimo_metro) + ", L is " + std::to_string(L));
  }
  if (tracciato_completo(a.tracciato)) {
    controlla_lunghezza(piano, b.tracciato.size(), 2 * (2 * 4 + (static_cast<uint64_t>(L) - 3) * 10 + 2 * 2));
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
  if (dimensionato(a) && intestazione == 0) controlla_compilati(a, compilati_in_memoria(a));
  return 0;
}
