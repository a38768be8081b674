// The keep-going search: problems met, rows left out, compiled again.
#include "diagnostics/ricerca_problemi.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>

#include "app/memorizza_percorso.h"
#include "platform/piattaforma.h"
#include "reading/lettore.h"

namespace {

// Problems that leave no row to take out: the search stops at them.
bool ferma_la_ricerca(const problema_incontrato& p) {
  using namespace codice_errore;
  switch (p.codice) {
    case lunghezza_linea: case progressiva_fuori_griglia: case linea_assente: case senza_generale:
    case timbro_preso: case codice_gara_preso:
      return true;
    case lettura_fallita: return p.a_fine_file || p.riga_chiave == 0;
    default: return p.descrizione != in_nessuna && p.riga_chiave == 0;
  }
}

// The last line a problem's row read: the line of the field it failed on, or
// of its last value when it was cut short by the next row.
int32_t ultima_riga(const problema_incontrato& p) {
  return std::max(p.riga_chiave, riga_corta(p) ? p.riga_campo_prima : p.riga_fine);
}

// Whether the line from `inizio` begins with a number field.
bool inizia_con_numero(const std::string& testo, size_t inizio) {
  size_t i = inizio;
  while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
  size_t fine = i;
  while (fine < testo.size() && std::string_view(" \t,\r\n").find(testo[fine]) == std::string_view::npos) ++fine;
  double valore = 0;
  return converti_numero(std::string_view(testo).substr(i, fine - i), valore);
}

problema_incontrato problema_intestazione(int32_t codice) {
  problema_incontrato p;
  p.codice = codice;
  return p;
}

using chiave_problema = std::tuple<int32_t, int32_t, uint8_t, int32_t, int32_t>;
using chiave_avviso = std::tuple<uint8_t, int32_t, int32_t, std::string, std::string>;

struct ricerca {
  const nomi_descrizioni& file;
  std::string testi[2];
  std::set<chiave_problema> visti;
  std::vector<problema_trovato> trovati;        // the reading's problems
  std::vector<problema_trovato> dalla_passata;  // the finishing pass's and the header check's
  int32_t righe_tralasciate = 0;
  bool finita = false;
  std::set<chiave_avviso> avvisi_visti;
  esito_ricerca esito;
};

// Takes the warnings of one compilation that no earlier one gave.
void raccogli_avvisi(ricerca& r, const osservatore_lettura& o) {
  for (const avviso_lettura& x : o.avvisi) {
    if (!r.avvisi_visti.insert({x.descrizione, x.riga, x.colonna, x.tipo, x.testo}).second) continue;
    if (r.esito.avvisi.size() < avvisi_conservati) {
      r.esito.avvisi.push_back(x);
    } else {
      r.esito.avvisi_tralasciati += 1;
    }
  }
}

std::vector<problema_incontrato> problemi_di(const osservatore_lettura& o, int32_t intestazione) {
  std::vector<problema_incontrato> problemi = o.problemi;
  if (intestazione != 0) problemi.push_back(problema_intestazione(intestazione));
  return problemi;
}

// Takes the new problems of one compilation; returns how many rows it left out
// for the next one.
int32_t raccogli(ricerca& r, const osservatore_lettura& o, int32_t intestazione, const problema_incontrato* registrato) {
  int32_t tralasciate = 0;
  for (const problema_incontrato& p : problemi_di(o, intestazione)) {
    if (r.finita) break;
    if (!r.visti.insert({p.codice, p.posizione, p.descrizione, p.riga, p.colonna}).second) continue;
    const bool della_compilazione = registrato != nullptr && p.codice == registrato->codice &&
                                    p.posizione == registrato->posizione && p.descrizione == registrato->descrizione &&
                                    p.riga == registrato->riga;
    std::vector<problema_trovato>& elenco = p.descrizione == in_nessuna ? r.dalla_passata : r.trovati;
    elenco.push_back({messaggio_problema(p, o, r.file), p.posizione, r.righe_tralasciate, della_compilazione, {}});
    if (r.trovati.size() + r.dalla_passata.size() >= problemi_cercati || ferma_la_ricerca(p)) r.finita = true;
    if (p.descrizione == in_nessuna || p.riga_chiave == 0) continue;
    tralascia_riga(r.testi[p.descrizione == in_linea ? 0 : 1], p.riga_chiave, ultima_riga(p));
    tralasciate += 1;
  }
  return tralasciate;
}

}  // namespace

problema_incontrato problema_della_compilazione(const area_lavoro& a, int32_t intestazione, const osservatore_lettura& o) {
  if (intestazione != 0) return problema_intestazione(intestazione);
  if (!o.problemi.empty() && o.problemi.back().codice == a.codice_errore) return o.problemi.back();
  return problema_registrato(a);
}

void tralascia_riga(std::string& testo, int32_t prima, int32_t ultima) {
  if (prima < 1) return;
  size_t i = 0;
  for (int32_t corrente = 1; corrente < prima && i < testo.size(); ++i) {
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    if (testo[i] == '\r' || testo[i] == '\n') ++corrente;
  }
  for (int32_t corrente = prima; i < testo.size() && (corrente <= ultima || inizia_con_numero(testo, i)); ++corrente) {
    size_t fine = i;
    while (fine < testo.size() && testo[fine] != '\r' && testo[fine] != '\n') ++fine;
    testo.erase(i, fine - i);
    // past this line's end: CR LF, LF or a lone CR
    if (i < testo.size() && testo[i] == '\r') {
      ++i;
      if (i < testo.size() && testo[i] == '\n') ++i;
    } else if (i < testo.size()) {
      ++i;
    }
  }
}

esito_ricerca cerca_problemi(const area_lavoro& a, const nomi_descrizioni& file, const compilazione_semplice& prima) {
  ricerca r{file, {std::string(file.testo_linea), std::string(file.testo_treno)}, {}, {}, {}, 0, false, {}, {}};
  raccogli_avvisi(r, prima.osservatore);
  r.esito.avvisi_tralasciati += prima.osservatore.avvisi_tralasciati;
  int32_t tralasciate = raccogli(r, prima.osservatore, prima.intestazione, &prima.registrato);
  static area_lavoro prova;  // the plain compile's workspace stays as it is, for --force
  while (!r.finita && tralasciate > 0) {
    r.righe_tralasciate += tralasciate;
    prova.nome_linea = a.nome_linea;
    prova.nome_treno = a.nome_treno;
    osservatore_lettura o;
    opzioni_compilazione opzioni;
    opzioni.osservatore = &o;
    const descrizioni sorgenti =
        descrizioni_in_memoria(r.testi[0], r.testi[1], percorso_da_testo(file.linea), percorso_da_testo(file.treno));
    const int32_t intestazione = compila(prova, a.scrivi_tracciato, sorgenti, opzioni);
    raccogli_avvisi(r, o);
    tralasciate = raccogli(r, o, intestazione, nullptr);
  }
  r.trovati.insert(r.trovati.end(), r.dalla_passata.begin(), r.dalla_passata.end());
  // Past the limit, the problem a plain compile reports still closes the list.
  bool presente = false;
  for (const problema_trovato& p : r.trovati) presente = presente || p.della_compilazione;
  if (!presente) {
    r.trovati.push_back({messaggio_problema(prima.registrato, prima.osservatore, file), prima.registrato.posizione, 0, true, {}});
  }
  std::stable_sort(r.esito.avvisi.begin(), r.esito.avvisi.end(), [](const avviso_lettura& x, const avviso_lettura& y) {
    return std::tie(x.descrizione, x.riga, x.colonna) < std::tie(y.descrizione, y.riga, y.colonna);
  });
  r.esito.problemi = std::move(r.trovati);
  return std::move(r.esito);
}
