// The timetable check's findings placed at their stations' rows.
#include "diagnostics/avvisi_orario.h"

#include <algorithm>

#include "diagnostics/messaggi.h"
#include "examine/controllo_orario.h"
#include "reading/chiavi_righe.h"
#include "reading/lettore.h"

namespace {

// A station row's hours are its 14th value.
constexpr int indice_ore = 13;

struct posto_avviso {
  int32_t riga = 0;
  int32_t colonna = 0;
};

// Where the hours of the station row whose keyword stands on line `riga`
// begin, read with the description's own field rules; the start of the row's
// line when they cannot be found there.
posto_avviso posto_ore(std::string_view testo, int32_t riga) {
  righe_di_testo righe{testo};
  if (riga > 1) riga_numero(righe, riga - 1);
  const size_t inizio = riga > 1 ? righe.pos : 0;
  posto_avviso posto{riga, 1};
  lettore l;
  apri_testo(l, testo.substr(std::min(inizio, testo.size())));
  std::string campo;
  // The keyword, after at most two comment fields on the same line.
  bool chiave = false;
  for (int k = 0; k < 3 && !chiave && leggi_testo(l, campo); ++k) chiave = chiave_stazione(campo);
  if (!chiave) return posto;
  posto.colonna = l.colonna_campo;
  for (int i = 0; i <= indice_ore; ++i) {
    int32_t valore = 0;
    if (!leggi_numero(l, valore)) return posto;
  }
  return {riga + l.riga_campo - 1, l.colonna_campo};
}

}  // namespace

orario_della_compilazione controlla_orario_compilato(const area_lavoro& a, const osservatore_lettura& o,
                                                     std::string_view testo_treno) {
  orario_della_compilazione esito;
  if (!dimensionato(a)) return esito;
  const controllo_orario c = controlla_orario(a.percorso, a.punti);
  for (const tratta& t : c.tratte) {
    if (t.esito == esito_tratta::tenuta) continue;
    const auto riga = o.slot.find(t.slot);
    if (riga == o.slot.end() || riga->second.descrizione != in_treno) continue;
    const posto_avviso posto = posto_ore(testo_treno, riga->second.riga);
    esito.avvisi.push_back({in_treno, posto.riga, posto.colonna, testo_rilievo(c, t), "timetable"});
  }
  for (const nota_orario& n : c.note) {
    (n.slot != 0 ? esito.note_stazioni : esito.note_rallentamenti).push_back("timetable: " + n.testo);
  }
  return esito;
}
