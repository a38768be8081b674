// One compilation of the author's descriptions, printed as compile prints it.
#include "diagnostics/compilazione_autore.h"

#include <cstdio>
#include <system_error>

#include "app/memorizza_percorso.h"
#include "diagnostics/significati.h"
#include "platform/formato.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "platform/terminale.h"
#include "model/testo_uscita.h"

namespace {

// The reader's warnings as messages pointing at their description rows.
std::vector<messaggio> messaggi_avviso(const osservatore_lettura& o, const std::vector<std::string>& file) {
  std::vector<messaggio> messaggi;
  for (const avviso_lettura& x : o.avvisi) {
    messaggio m;
    m.file = x.descrizione == in_linea ? file[0] : file[1];
    m.riga = x.riga;
    m.colonna = x.colonna;
    m.errore = false;
    m.testo = x.testo;
    m.tipo = x.tipo;
    messaggi.push_back(m);
  }
  return messaggi;
}

// One description read whole; the exit status, after saying what went wrong.
int carica_descrizione(const std::string& nome, const char* comando, std::string& testo, std::string* guasto) {
  const std::filesystem::path file = percorso_da_testo(nome);
  std::error_code e;
  const std::filesystem::file_status stato = std::filesystem::status(file, e);
  std::string motivo;
  if (e || !std::filesystem::exists(stato)) {
    motivo = "No such file or directory";
  } else if (std::filesystem::is_directory(stato)) {
    motivo = "Is a directory";
  } else if (std::filesystem::is_character_file(stato) || std::filesystem::is_block_file(stato)) {
    motivo = "is a device, not a description";
  }
  if (motivo.empty()) {
    const lettura_intera letta = carica_file(file, testo, lunghezza_massima_descrizione);
    if (letta.errore) motivo = letta.errore->motivo;
    if (letta.oltre_limite) {
      const std::string detto = formato("%s: longer than %llu MiB: no description is that long", nome.c_str(),
                                        static_cast<unsigned long long>(lunghezza_massima_descrizione >> 20));
      stampa_riga(stderr, "scenario " + std::string(comando) + ": " + detto);
      if (guasto != nullptr) *guasto = detto;
      return 1;
    }
  }
  if (motivo.empty()) return 0;
  stampa_riga(stderr, "scenario " + std::string(comando) + ": " + nome + ": " + motivo);
  if (guasto != nullptr) *guasto = nome + ": " + motivo;
  return 2;
}

void compila_richiesta(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                       esito_compilazione& esito) {
  a.nome_linea = r.nome_linea;
  a.nome_treno = r.nome_treno;
  opzioni_compilazione opzioni;
  opzioni.aggiunti = &esito.aggiunti;
  opzioni.osservatore = &esito.osservatore;
  const descrizioni sorgenti =
      descrizioni_in_memoria(testi.linea, testi.treno, percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1]));
  esito.intestazione = compila(a, r.senza_tracciato ? 0 : 1, sorgenti, opzioni);
  esito.codice = esito.intestazione != 0 ? esito.intestazione : a.codice_errore;
}

// The problems to print: none, the one a plain compile reports, or with
// --keep-going all that the search finds, each with a note on how it was found.
std::vector<problema_trovato> problemi_da_mostrare(const area_lavoro& a, const richiesta_compilazione& r,
                                                   const testi_descrizioni& testi, const esito_compilazione& esito) {
  if (esito.codice == 0) return {};
  const nomi_descrizioni file{r.file[0], r.file[1], testi.linea, testi.treno};
  const problema_incontrato registrato = problema_della_compilazione(a, esito.intestazione, esito.osservatore);
  if (!r.continua) {
    return {{messaggio_problema(registrato, esito.osservatore, file), registrato.posizione, 0, true, {}}};
  }
  std::vector<problema_trovato> trovati = cerca_problemi(a, file, {esito.osservatore, esito.intestazione, registrato});
  for (problema_trovato& p : trovati) {
    std::string nota;
    if (p.della_compilazione) nota = "(the problem a plain compile reports) ";
    if (p.righe_tralasciate > 0) {
      nota += "(found after leaving out " + std::to_string(p.righe_tralasciate) +
              (p.righe_tralasciate == 1 ? " row) " : " rows) ");
    }
    p.nota = nota;
  }
  return trovati;
}

void stampa_esito(const richiesta_compilazione& r, const testi_descrizioni& testi, const esito_compilazione& esito) {
  const bool colori = e_terminale(stderr);
  const testo_letto letti[] = {{r.file[0], testi.linea}, {r.file[1], testi.treno}};
  if (r.dettagli) {
    for (const abbattimento_aggiunto& x : esito.aggiunti) {
      std::fprintf(stderr, "note: abatement 180 at cell %d (%d m): %s\n", x.cella, x.cella * 50, x.regola);
    }
  }
  stampa_messaggi(stderr, esito.avvisi, colori, letti);
  const int64_t tralasciati = esito.avvisi_tralasciati;
  if (tralasciati > 0) std::fprintf(stderr, "note: %lld more warnings not shown\n", static_cast<long long>(tralasciati));
  for (const problema_trovato& p : esito.problemi) {
    messaggio m = p.m;
    m.testo = p.nota + m.testo;
    stampa_messaggio(stderr, m, colori, letti);
  }
  if (esito.codice != 0 || !esito.avvisi.empty()) {
    std::fprintf(stderr, "%s\n", conteggio(static_cast<int64_t>(esito.problemi.size()),
                                           static_cast<int64_t>(esito.avvisi.size()) + tralasciati).c_str());
  }
}

}  // namespace

std::string leggi_descrizioni(const argomenti_letti& letti, richiesta_compilazione& r) {
  r.file = letti.posizionali;
  r.nome_linea = valore_opzione(letti, "--line-name");
  r.nome_treno = valore_opzione(letti, "--train-name");
  r.senza_tracciato = ha_opzione(letti, "--no-plan");
  r.json = ha_opzione(letti, "--json");
  r.silenzioso = ha_opzione(letti, "--quiet");
  r.dettagli = ha_opzione(letti, "--verbose");
  r.continua = ha_opzione(letti, "--keep-going");
  if (r.file.size() != 2) return "give the line description and the train description";
  return "";
}

int carica_descrizioni(const richiesta_compilazione& r, const char* comando, testi_descrizioni& testi,
                       std::string* guasto) {
  if (int stato = carica_descrizione(r.file[0], comando, testi.linea, guasto)) return stato;
  return carica_descrizione(r.file[1], comando, testi.treno, guasto);
}

void compila_e_riferisci(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                         esito_compilazione& esito) {
  compila_richiesta(a, r, testi, esito);
  if (!r.silenzioso) {
    esito.avvisi = messaggi_avviso(esito.osservatore, r.file);
    esito.avvisi_tralasciati = esito.osservatore.avvisi_tralasciati;
  }
  esito.problemi = problemi_da_mostrare(a, r, testi, esito);
  esito.testo = significato_codice(esito.codice);
  for (const problema_trovato& p : esito.problemi) {
    if (p.della_compilazione) {
      esito.testo = "error " + std::to_string(esito.codice) + (p.m.dove.empty() ? "" : " " + p.m.dove) + ": " + p.m.testo;
    }
  }
  if (!r.json) stampa_esito(r, testi, esito);
}
