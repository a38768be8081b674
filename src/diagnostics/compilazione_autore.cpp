// One compilation of the author's descriptions, printed as compile prints it.
#include "diagnostics/compilazione_autore.h"

#include <cstdio>
#include <system_error>

#include "app/memorizza_percorso.h"
#include "diagnostics/significati.h"
#include "model/codifica_descrizioni.h"
#include "model/testo_uscita.h"
#include "platform/formato.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "platform/terminale.h"

namespace {

// The reader's warnings as messages pointing at their description rows.
std::vector<messaggio> messaggi_avviso(const std::vector<avviso_lettura>& avvisi, const std::vector<std::string>& file) {
  std::vector<messaggio> messaggi;
  for (const avviso_lettura& x : avvisi) {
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

// With --encoding utf-8, both descriptions converted into esito.convertiti;
// false, with their problems in esito (code 25, each at its row), when one does
// not convert.
bool converti_descrizioni(const richiesta_compilazione& r, const testi_descrizioni& testi, esito_compilazione& esito) {
  if (!r.utf8) return true;
  const std::string* letti[2] = {&testi.linea, &testi.treno};
  std::string* convertiti[2] = {&esito.convertiti.linea, &esito.convertiti.treno};
  for (size_t k = 0; k < 2; ++k) {
    messaggio m;
    m.codice = 25;
    m.file = r.file[k];
    const size_t restanti = problemi_cercati - esito.problemi.size();
    for (intoppo_codifica& x : da_utf8_a_1252(*letti[k], *convertiti[k], restanti)) {
      m.riga = x.riga;
      m.colonna = x.colonna;
      m.testo = std::move(x.motivo);
      esito.problemi.push_back({m, 0, 0, esito.problemi.empty(), {}});
    }
  }
  if (esito.problemi.empty()) return true;
  esito.codice = 25;
  return false;
}

void compila_richiesta(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                       esito_compilazione& esito) {
  a.nome_linea = r.nome_linea;
  a.nome_treno = r.nome_treno;
  opzioni_compilazione opzioni;
  opzioni.aggiunti = &esito.aggiunti;
  opzioni.osservatore = &esito.osservatore;
  esito.osservatore.avvisa_utf8 = !r.utf8;  // converted, what is read is Windows-1252
  const descrizioni sorgenti =
      descrizioni_in_memoria(testi.linea, testi.treno, percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1]));
  esito.intestazione = compila(a, r.senza_tracciato ? 0 : 1, sorgenti, opzioni);
  esito.codice = esito.intestazione != 0 ? esito.intestazione : a.codice_errore;
}

// The problems and warnings to print: no problem, the one a plain compile
// reports, or with --keep-going all that the search finds, each with a note on
// how it was found, and the warnings of every compilation of the search.
esito_ricerca problemi_da_mostrare(const area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                                   const esito_compilazione& esito) {
  esito_ricerca semplice{{}, esito.osservatore.avvisi, esito.osservatore.avvisi_tralasciati};
  if (esito.codice == 0) return semplice;
  const nomi_descrizioni file{r.file[0], r.file[1], testi.linea, testi.treno};
  const problema_incontrato registrato = problema_della_compilazione(a, esito.intestazione, esito.osservatore);
  if (!r.continua) {
    semplice.problemi = {{messaggio_problema(registrato, esito.osservatore, file), registrato.posizione, 0, true, {}}};
    return semplice;
  }
  esito_ricerca trovati = cerca_problemi(a, file, {esito.osservatore, esito.intestazione, registrato});
  for (problema_trovato& p : trovati.problemi) {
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
  if (esito.codice != 0 || !esito.avvisi.empty() || (r.severo && esito.avvisi_trovati > 0)) {
    std::fprintf(stderr, "%s\n", riassunto_compilazione(r, esito).c_str());
  }
}

// "file", "line" and "column" of a message: null when it has none.
std::string json_luogo(const messaggio& m) {
  return "\"file\": " + (m.file.empty() ? std::string("null") : stringa_json_messaggio(m.file)) +
         ", \"line\": " + (m.riga > 0 ? std::to_string(m.riga) : std::string("null")) +
         ", \"column\": " + (m.riga > 0 ? std::to_string(m.colonna) : std::string("null"));
}

// A caret after a line's last value stands at the column after its last
// character, so that the column given is a place on the line.
void colonna_a_fine_riga(messaggio& m, const richiesta_compilazione& r, const testi_descrizioni& compilati) {
  if (m.colonna != colonna_fine_riga || m.riga < 1) return;
  std::string_view testo;
  if (m.file == r.file[0]) testo = compilati.linea;
  if (m.file == r.file[1]) testo = compilati.treno;
  m.colonna = static_cast<int32_t>(riga_del_testo(testo, m.riga).size()) + 1;
}

std::string json_problemi(const std::vector<problema_trovato>& problemi) {
  std::string json = ", \"errors\": [";
  for (size_t i = 0; i < problemi.size(); ++i) {
    const problema_trovato& p = problemi[i];
    json += std::string(i ? ", " : "") + "{\"code\": " + std::to_string(p.m.codice) + ", \"position\": " +
            std::to_string(p.posizione) + ", " + json_luogo(p.m) + ", \"message\": " + stringa_json_messaggio(p.m.testo) +
            ", \"plain_compile\": " + (p.della_compilazione ? "true" : "false") +
            ", \"rows_left_out\": " + std::to_string(p.righe_tralasciate) + "}";
  }
  return json + "]";
}

}  // namespace

int carica_descrizioni(const richiesta_compilazione& r, const char* comando, testi_descrizioni& testi,
                       std::string* guasto) {
  if (int stato = carica_descrizione(r.file[0], comando, testi.linea, guasto)) return stato;
  return carica_descrizione(r.file[1], comando, testi.treno, guasto);
}

std::string riassunto_compilazione(const richiesta_compilazione& r, const esito_compilazione& esito) {
  const int64_t avvisi =
      r.silenzioso ? esito.avvisi_trovati : static_cast<int64_t>(esito.avvisi.size()) + esito.avvisi_tralasciati;
  std::string testo = conteggio(static_cast<int64_t>(esito.problemi.size()), avvisi);
  if (r.severo && esito.avvisi_trovati > 0) testo += " (--strict: the warnings count as errors)";
  return testo;
}

bool compilazione_riuscita(const richiesta_compilazione& r, const esito_compilazione& esito) {
  return esito.codice == 0 && !(r.severo && esito.avvisi_trovati > 0);
}

std::string json_esito(const area_lavoro& a, const richiesta_compilazione& r, const esito_compilazione& esito,
                       const std::vector<std::string>& scritti) {
  const std::vector<messaggio>& avvisi = esito.avvisi;
  const std::vector<abbattimento_aggiunto>& aggiunti = esito.aggiunti;
  std::string json = "{\"code\": " + std::to_string(esito.codice) + ", \"position\": " + std::to_string(a.posizione_errore);
  for (const problema_trovato& p : esito.problemi) {
    if (p.della_compilazione) json += ", " + json_luogo(p.m);
  }
  json += ", \"message\": " + stringa_json_messaggio(esito.testo) + ", \"written\": [";
  for (size_t i = 0; i < scritti.size(); ++i) json += (i ? ", " : "") + stringa_json_messaggio(scritti[i]);
  json += "], \"warnings\": [";
  for (size_t i = 0; i < avvisi.size(); ++i) {
    json += std::string(i ? ", " : "") + "{\"file\": " + stringa_json_messaggio(avvisi[i].file) +
            ", \"line\": " + std::to_string(avvisi[i].riga) + ", \"column\": " + std::to_string(avvisi[i].colonna) +
            ", \"kind\": " + stringa_json_messaggio(avvisi[i].tipo) +
            ", \"message\": " + stringa_json_messaggio(avvisi[i].testo) + "}";
  }
  json += "]";
  if (esito.avvisi_tralasciati > 0) json += ", \"warnings_not_listed\": " + std::to_string(esito.avvisi_tralasciati);
  if (r.severo) json += ", \"strict\": true, \"warnings_as_errors\": " + std::to_string(esito.avvisi_trovati);
  if (r.continua) json += json_problemi(esito.problemi);
  if (r.dettagli) {
    json += ", \"added\": [";
    for (size_t i = 0; i < aggiunti.size(); ++i) {
      json += std::string(i ? ", " : "") + "{\"cell\": " + std::to_string(aggiunti[i].cella) +
              ", \"rule\": " + stringa_json_messaggio(aggiunti[i].regola) + "}";
    }
    json += "]";
  }
  return json + "}";
}

const testi_descrizioni& testi_compilati(const richiesta_compilazione& r, const testi_descrizioni& testi,
                                         const esito_compilazione& esito) {
  return r.utf8 ? esito.convertiti : testi;
}

void compila_e_riferisci(area_lavoro& a, const richiesta_compilazione& r, const testi_descrizioni& testi,
                         esito_compilazione& esito) {
  esito_ricerca trovati;
  if (converti_descrizioni(r, testi, esito)) {
    compila_richiesta(a, r, testi_compilati(r, testi, esito), esito);
    trovati = problemi_da_mostrare(a, r, testi_compilati(r, testi, esito), esito);
  } else {
    a = area_lavoro{};  // nothing compiled: nothing to write, even with --force
    trovati.problemi = std::move(esito.problemi);
  }
  esito.avvisi_trovati = static_cast<int64_t>(trovati.avvisi.size()) + trovati.avvisi_tralasciati;
  if (!r.silenzioso) {
    esito.avvisi = messaggi_avviso(trovati.avvisi, r.file);
    esito.avvisi_tralasciati = trovati.avvisi_tralasciati;
  }
  esito.problemi = std::move(trovati.problemi);
  // Converted from UTF-8, a column counts characters, one byte each once converted.
  for (messaggio& m : esito.avvisi) m.colonna_in_caratteri = r.utf8;
  for (problema_trovato& p : esito.problemi) p.m.colonna_in_caratteri = r.utf8;
  for (problema_trovato& p : esito.problemi) colonna_a_fine_riga(p.m, r, testi_compilati(r, testi, esito));
  esito.testo = significato_codice(esito.codice);
  for (const problema_trovato& p : esito.problemi) {
    if (p.della_compilazione) {
      esito.testo = "error " + std::to_string(esito.codice) + (p.m.dove.empty() ? "" : " " + p.m.dove) + ": " + p.m.testo;
    }
  }
  if (!r.json) stampa_esito(r, testi, esito);
}
