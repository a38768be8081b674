// `scenario compile`: the compiler for scenario authors. It reads the two
// descriptions (never changing or deleting them), reports what it recorded with
// the row it came from, and writes the compiled files only when all is well
// (or, with --force, the workspace as it stands). With --keep-going it goes on
// past the first problem, leaving rows out, to report every one in one run.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/memorizza_percorso.h"
#include "finish/passata_finale.h"
#include "model/nomi_file.h"
#include "platform/piattaforma.h"
#include "platform/terminale.h"
#include "reading/osservatore.h"
#include "tool/aiuto.h"
#include "tool/comandi.h"
#include "tool/diagnostica.h"
#include "tool/disegno_su_file.h"
#include "tool/json.h"
#include "tool/messaggi_compilazione.h"
#include "tool/opzioni.h"
#include "tool/ricerca_problemi.h"
#include "tool/scelta_nomi.h"
#include "tool/significati.h"
#include "tool/sorveglianza.h"
#include "tool/spiegazioni.h"

namespace {

struct richiesta {
  std::vector<std::string> file;
  std::string cartella = ".";
  std::string nome_linea;
  std::string nome_treno;
  bool senza_tracciato = false;
  bool forza = false;
  bool json = false;
  bool silenzioso = false;
  bool dettagli = false;
  bool continua = false;
  bool sorveglia = false;
  std::string figura;  // --plot: the picture redrawn after each compilation
};

constexpr opzione opzioni_compile[] = {
    {"--output", "-o", "a folder"},
    {"--line-name", {}, "a name"},
    {"--train-name", {}, "a name"},
    {"--no-plan"},
    {"--force"},
    {"--json"},
    {"--quiet"},
    {"--verbose"},
    {"--keep-going"},
    {"--watch"},
    {"--plot", {}, "a file name"},
};

// Fills the request; an empty result means the arguments are fine.
std::string leggi_argomenti(std::span<const std::string> argomenti, richiesta& r) {
  argomenti_letti letti;
  if (auto errore = leggi_opzioni(argomenti, opzioni_compile, letti)) return *errore;
  r.file = letti.posizionali;
  r.cartella = valore_opzione(letti, "--output", ".");
  r.nome_linea = valore_opzione(letti, "--line-name");
  r.nome_treno = valore_opzione(letti, "--train-name");
  r.senza_tracciato = ha_opzione(letti, "--no-plan");
  r.forza = ha_opzione(letti, "--force");
  r.json = ha_opzione(letti, "--json");
  r.silenzioso = ha_opzione(letti, "--quiet");
  r.dettagli = ha_opzione(letti, "--verbose");
  r.continua = ha_opzione(letti, "--keep-going");
  r.sorveglia = ha_opzione(letti, "--watch");
  r.figura = valore_opzione(letti, "--plot");
  if (r.file.size() != 2) return "give the line description and the train description";
  if (!r.figura.empty() && r.senza_tracciato) return "--plot draws the plan: it cannot go with --no-plan";
  return "";
}

std::string controlla_ingresso(const std::string& file) {
  std::error_code e;
  const auto stato = std::filesystem::status(percorso_da_testo(file), e);
  if (e || !std::filesystem::exists(stato)) return file + ": No such file or directory";
  if (std::filesystem::is_directory(stato)) return file + ": Is a directory";
  return "";
}

// One compilation as the tool saw it: the header check, the code it reports,
// and what the listeners heard.
struct risultato {
  int32_t intestazione = 0;
  int32_t codice = 0;
  osservatore_lettura osservatore;
  std::vector<abbattimento_aggiunto> aggiunti;
};

void compila_richiesta(area_lavoro& a, const richiesta& r, risultato& esito) {
  a.nome_linea = r.nome_linea;
  a.nome_treno = r.nome_treno;
  opzioni_compilazione opzioni;
  opzioni.aggiunti = &esito.aggiunti;
  opzioni.osservatore = &esito.osservatore;
  const descrizioni sorgenti{percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1]), false};
  esito.intestazione = compila(a, r.senza_tracciato ? 0 : 1, sorgenti, opzioni);
  esito.codice = esito.intestazione != 0 ? esito.intestazione : a.codice_errore;
}

// The problems to print: none, the one a plain compile reports, or with
// --keep-going all that the search finds, each with a note on how it was found.
std::vector<problema_trovato> problemi_da_mostrare(const area_lavoro& a, const richiesta& r, const risultato& esito) {
  if (esito.codice == 0) return {};
  const nomi_descrizioni file{r.file[0], r.file[1]};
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

// "file" and "line" of a message: null when it has none.
std::string json_luogo(const messaggio& m) {
  return "\"file\": " + (m.file.empty() ? std::string("null") : json_testo(m.file)) +
         ", \"line\": " + (m.riga > 0 ? std::to_string(m.riga) : std::string("null"));
}

std::string json_problemi(const std::vector<problema_trovato>& problemi) {
  std::string json = ", \"errors\": [";
  for (size_t i = 0; i < problemi.size(); ++i) {
    const problema_trovato& p = problemi[i];
    json += std::string(i ? ", " : "") + "{\"code\": " + std::to_string(p.m.codice) + ", \"position\": " +
            std::to_string(p.posizione) + ", " + json_luogo(p.m) + ", \"message\": " + json_testo(p.m.testo) +
            ", \"plain_compile\": " + (p.della_compilazione ? "true" : "false") +
            ", \"rows_left_out\": " + std::to_string(p.righe_tralasciate) + "}";
  }
  return json + "]";
}

void stampa_json(const area_lavoro& a, int32_t codice, const std::string& testo, const std::vector<std::string>& scritti,
                 const std::vector<messaggio>& avvisi, int64_t avvisi_tralasciati, const richiesta& r,
                 const std::vector<problema_trovato>& problemi, const std::vector<abbattimento_aggiunto>& aggiunti) {
  std::string json = "{\"code\": " + std::to_string(codice) + ", \"position\": " + std::to_string(a.posizione_errore);
  for (const problema_trovato& p : problemi) {
    if (p.della_compilazione) json += ", " + json_luogo(p.m);
  }
  json += ", \"message\": " + json_testo(testo) + ", \"written\": [";
  for (size_t i = 0; i < scritti.size(); ++i) json += (i ? ", " : "") + json_testo(scritti[i]);
  json += "], \"warnings\": [";
  for (size_t i = 0; i < avvisi.size(); ++i) {
    json += std::string(i ? ", " : "") + "{\"file\": " + json_testo(avvisi[i].file) +
            ", \"line\": " + std::to_string(avvisi[i].riga) + ", \"message\": " + json_testo(avvisi[i].testo) + "}";
  }
  json += "]";
  if (avvisi_tralasciati > 0) json += ", \"warnings_not_listed\": " + std::to_string(avvisi_tralasciati);
  if (r.continua) json += json_problemi(problemi);
  if (r.dettagli) {
    json += ", \"added\": [";
    for (size_t i = 0; i < aggiunti.size(); ++i) {
      json += std::string(i ? ", " : "") + "{\"cell\": " + std::to_string(aggiunti[i].cella) +
              ", \"rule\": " + json_testo(aggiunti[i].regola) + "}";
    }
    json += "]";
  }
  std::printf("%s}\n", json.c_str());
}

// Writes the compiled files of the workspace; false after reporting a failure.
bool scrivi_uscita(const area_lavoro& a, const richiesta& r, std::vector<std::string>& scritti) {
  std::error_code e;
  std::filesystem::create_directories(percorso_da_testo(r.cartella), e);
  if (e) {
    std::fprintf(stderr, "scenario compile: %s: %s\n", r.cartella.c_str(), e.message().c_str());
    return false;
  }
  if (auto guasto = scrivi_compilati(a, percorso_da_testo(r.cartella))) {
    std::fprintf(stderr, "scenario compile: %s\n", descrivi(*guasto).c_str());
    return false;
  }
  scritti = nomi_compilati(a);
  return true;
}

std::string elenco(const std::vector<std::string>& nomi) {
  std::string testo;
  for (const std::string& n : nomi) testo += (testo.empty() ? "" : ", ") + n;
  return testo;
}

// Compiles the scenario once and prints what it found; writes the compiled
// files when all is well (or with --force). A watch loop may call it again.
int compila_e_stampa(const richiesta& r) {
  for (const std::string& f : r.file) {
    if (std::string errore = controlla_ingresso(f); !errore.empty()) {
      std::fprintf(stderr, "scenario compile: %s\n", errore.c_str());
      return 2;
    }
  }
  static area_lavoro a;  // the plan of a long line is large: keep it off the stack
  risultato esito;
  compila_richiesta(a, r, esito);
  const int32_t codice = esito.codice;

  const bool colori = e_terminale(stderr);
  if (r.dettagli && !r.json) {
    for (const abbattimento_aggiunto& x : esito.aggiunti) {
      std::fprintf(stderr, "note: abatement 180 at cell %d (%d m): %s\n", x.cella, x.cella * 50, x.regola);
    }
  }
  const std::vector<messaggio> avvisi = r.silenzioso ? std::vector<messaggio>{} : messaggi_avviso(esito.osservatore, r.file);
  const int64_t tralasciati = r.silenzioso ? 0 : esito.osservatore.avvisi_tralasciati;
  const std::vector<problema_trovato> problemi = problemi_da_mostrare(a, r, esito);
  std::string testo = significato_codice(codice);
  if (!r.json) {
    stampa_messaggi(stderr, avvisi, colori);
    if (tralasciati > 0) std::fprintf(stderr, "note: %lld more warnings not shown\n", static_cast<long long>(tralasciati));
  }
  for (const problema_trovato& p : problemi) {
    if (!r.json) {
      messaggio m = p.m;
      m.testo = p.nota + m.testo;
      stampa_messaggio(stderr, m, colori);
    }
    if (p.della_compilazione) testo = "error " + std::to_string(codice) + (p.m.dove.empty() ? "" : " " + p.m.dove) + ": " + p.m.testo;
  }
  if (!r.json && (codice != 0 || !avvisi.empty())) {
    std::fprintf(stderr, "%s\n", conteggio(static_cast<int64_t>(problemi.size()), static_cast<int64_t>(avvisi.size()) + tralasciati).c_str());
  }

  std::vector<std::string> scritti;
  const bool scrivi = dimensionato(a) && esito.intestazione == 0 && (codice == 0 || r.forza);
  if (scrivi && !scrivi_uscita(a, r, scritti)) return 2;
  if (scrivi && codice != 0 && !r.json) {
    std::fprintf(stderr, "scenario compile: --force: wrote %s despite the problem\n", elenco(scritti).c_str());
  }
  if (r.json) stampa_json(a, codice, testo, scritti, avvisi, tralasciati, r, problemi, esito.aggiunti);
  return codice == 0 ? 0 : 1;
}

// With --plot, the picture redrawn from what a compilation wrote.
int compila_e_disegna(const richiesta& r) {
  const int stato = compila_e_stampa(r);
  if (stato != 0 || r.figura.empty()) return stato;
  return disegna_su_file(percorso_da_testo(r.cartella), r.nome_linea, r.nome_treno, r.figura);
}

}  // namespace

int comando_compile(std::span<const std::string> argomenti) {
  richiesta r;
  if (std::string errore = leggi_argomenti(argomenti, r); !errore.empty()) return errore_uso("compile", errore);
  if (std::string errore = scegli_nomi(r.file[0], r.file[1], r.nome_linea, r.nome_treno); !errore.empty()) return errore_uso("compile", errore);
  if (!r.sorveglia) return compila_e_disegna(r);
  return sorveglia({percorso_da_testo(r.file[0]), percorso_da_testo(r.file[1])}, [&r] { return compila_e_disegna(r); },
                   r.json);
}
