// The fuzzing entry point of every reader of compiled files: one input, cut at
// the first two marks "\n--8<--\n" into a plan, a point table and track cells,
// is decoded as those three files; each file that decodes is printed as
// `scenario dump` prints it and compared as `scenario diff` compares it, and a
// scenario whose three files decode is handed to every reader of a whole
// scenario (the timetable check, which needs no plan, to every point table and
// cells that decode); a plan read in one pass must be what the decoding
// reads. Nothing is written to disk.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/lettura_compilati.h"
#include "model/tratti_dal_piano.h"
#include "model/valori_json.h"
#include "examine/confronto_compilati.h"
#include "examine/controllo_orario.h"
#include "examine/stampa_orario.h"
#include "drawing/disegno_linea.h"
#include "examine/stampa_compilati.h"

namespace {

constexpr std::string_view taglio = "\n--8<--\n";

// The part of the input up to the next mark, and the rest after it.
std::span<const uint8_t> prendi_parte(std::string_view& resto) {
  const size_t fine = resto.find(taglio);
  const std::string_view parte = resto.substr(0, fine);
  resto = fine == std::string_view::npos ? std::string_view{} : resto.substr(fine + taglio.size());
  return {reinterpret_cast<const uint8_t*>(parte.data()), parte.size()};
}

// How dump may be asked to print: plain, every record, as JSON with a sample
// of the plan. Each input is printed one way, told by its length, so that the
// formatting of thousands of like records does not slow every input down.
const scelta_stampa scelte[] = {{false, false, 0}, {false, true, 0}, {true, false, 97}};

// diff's comparison of one decoded file: against itself, where it must find
// nothing, then both ways against the same bytes with the one at `dove` changed
// when those decode too; every finding is written as diff writes it.
template <class T>
void confronta(const std::string& file, std::span<const uint8_t> byte, size_t dove, const T& letto,
               std::optional<guasto_formato> (*decodifica)(std::span<const uint8_t>, T&),
               void (*confronto)(const std::string&, const T&, const T&, std::vector<differenza>&),
               std::string& uscita) {
  std::vector<differenza> d;
  confronto(file, letto, letto, d);
  if (!d.empty()) __builtin_trap();
  if (byte.empty()) return;
  std::vector<uint8_t> copia(byte.begin(), byte.end());
  copia[dove % copia.size()] ^= 1;
  T altro{};
  if (!decodifica(copia, altro)) {
    confronto(file, letto, altro, d);
    confronto(file, altro, letto, d);
  }
  for (const differenza& x : d) uscita += riga_differenza(x) + json_in_riga(json_differenza(x));
}

// The one-pass reading of a plan against the per-metre decoding: whatever it
// reads into stretches, the decoding accepts, and the stretches draw every
// element of it, tag for tag and bit for bit.
void concorda_tratti(std::span<const uint8_t> byte, bool letto, const piano_per_metro& metri) {
  const std::optional<tracciato_piano> tratti = tratti_del_piano(byte);
  if (!tratti) return;
  if (!letto) __builtin_trap();
  const piano_per_metro disegnato = metri_del_piano(*tratti);
  if (disegnato.ultimo_metro != metri.ultimo_metro) __builtin_trap();
  for (size_t k = 0; k < 2; ++k) {
    if (disegnato.tag[k] != metri.tag[k]) __builtin_trap();
    if (std::memcmp(disegnato.valore[k].data(), metri.valore[k].data(), metri.valore[k].size() * sizeof(double)) != 0) {
      __builtin_trap();
    }
  }
}

// The timetable check as `scenario timetable` prints it, text and JSON; each
// leg's fastest run, as the page draws it, must end within the second its
// least time was rounded up from.
void controlla_tabella(const scenario_compilato& s, std::string& uscita) {
  const controllo_orario c = controlla_orario(s.percorso, s.punti);
  uscita += tabella_orario(c, "L_T") + json_in_riga(json_orario(c, "L_T"));
  for (const tratta& t : c.tratte) {
    const double fine = corsa_piu_veloce(c.limiti, t.da_posizione, t.posizione).back().secondi;
    const double minimo = static_cast<double>(t.minimo.secondi);
    if (fine > minimo + 1e-6 || fine <= minimo - 1 - 1e-6) __builtin_trap();
  }
}

// The readers of a whole decoded scenario; a new reader of compiled files is
// one more entry here.
void disegna(const scenario_compilato& s) { (void)disegna_scenario(s, "Linea", "Treno"); }
void (*const lettori_scenario[])(const scenario_compilato&) = {disegna};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  std::string_view resto(reinterpret_cast<const char*>(dati), quanti);
  const std::span<const uint8_t> piano = prendi_parte(resto);
  const std::span<const uint8_t> punti = prendi_parte(resto);
  const std::span<const uint8_t> celle = prendi_parte(resto);

  scenario_compilato s;
  const bool tracciato_letto = !decodifica_tracciato(piano, s.tracciato);
  const bool punti_letti = !decodifica_punti(punti, s.punti);
  const bool celle_lette = !decodifica_celle(celle, s.percorso);
  concorda_tratti(piano, tracciato_letto, s.tracciato);
  const scelta_stampa& scelta = scelte[quanti % std::size(scelte)];
  std::string uscita;
  if (tracciato_letto) {
    stampa_tracciato("L_linea.dat", piano.size(), s.tracciato, scelta, uscita);
    confronta("L_linea.dat", piano, quanti, s.tracciato, decodifica_tracciato, confronta_tracciati, uscita);
  }
  if (punti_letti) {
    stampa_punti("L_T.sim", punti.size(), s.punti, scelta, uscita);
    confronta("L_T.sim", punti, quanti, s.punti, decodifica_punti, confronta_punti, uscita);
  }
  if (celle_lette) {
    stampa_celle("L_T.dat", celle.size(), s.percorso, scelta, uscita);
    confronta("L_T.dat", celle, quanti, s.percorso, decodifica_celle, confronta_celle, uscita);
  }
  if (punti_letti && celle_lette) controlla_tabella(s, uscita);
  if (tracciato_letto && punti_letti && celle_lette) {
    for (auto lettore : lettori_scenario) lettore(s);
  }
  return 0;
}
