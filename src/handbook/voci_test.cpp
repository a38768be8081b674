// The handbook against the compiler: every code's example records exactly its
// code at the place its entry gives, every keyword's example row compiles and
// is taken for that keyword alone, the starter scenario compiles clean, and
// the committed documents are the ones the entries make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "content/contenuto.h"
#include "handbook/esposizione.h"
#include "handbook/scenario_iniziale.h"
#include "handbook/voci.h"
#include "prova_compilazione.h"
#include "reading/osservatore.h"
#include "diagnostics/ricerca_problemi.h"
#include "diagnostics/significati.h"
#include "diagnostics/spiegazioni.h"

namespace {

// LF line ends as CR LF, as descriptions hold them.
std::string con_crlf(const std::string& testo) {
  std::string uscita;
  for (char c : testo) uscita += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return uscita;
}

struct risultato {
  int32_t codice = 0;
  area_lavoro a;
  osservatore_lettura osservatore;
};

// Compiles a description pair the way `scenario compile` does: under the
// examples' names, in a folder of its own, the files left in place.
void compila_coppia(const std::string& linea, const std::string& treno, risultato& r) {
  cartella_temporanea t;
  const auto file_linea = t.percorso / file_linea_esempio();
  const auto file_treno = t.percorso / file_treno_esempio();
  if (!linea.empty()) scrivi_testo(file_linea, con_crlf(linea));
  scrivi_testo(file_treno, con_crlf(treno));
  r.a.nome_linea = linea_esempio;
  r.a.nome_treno = treno_esempio;
  opzioni_compilazione o;
  o.osservatore = &r.osservatore;
  const int32_t intestazione = compila(r.a, 1, descrizioni{file_linea, file_treno, false}, o);
  r.codice = intestazione != 0 ? intestazione : r.a.codice_errore;
}

std::string leggi_documento(const std::string& relativo) {
  std::ifstream in(std::filesystem::path(VALMORANA_SORGENTI) / relativo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void scrivi_documento(const std::string& relativo, const std::string& testo) {
  std::ofstream out(std::filesystem::path(VALMORANA_SORGENTI) / relativo, std::ios::binary | std::ios::trunc);
  out << testo;
}

// tools/update-docs sets this to write the documents from the entries.
bool aggiorna_documenti() { return std::getenv("VALMORANA_AGGIORNA_DOCS") != nullptr; }

std::string unisci(const std::vector<std::string>& righe) {
  std::string testo;
  for (const std::string& r : righe) testo += r + "\n";
  return testo;
}

}  // namespace

TEST(Manuale, EveryCodeHasOneEntryAndCompileMeansTheSame) {
  const std::set<int32_t> attesi = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12,  13,   15,  16,
                                    17, 18, 19, 20, 21, 22, 24, 25, 101, 102, 103, 1250, 1251};
  std::set<int32_t> trovati;
  for (const voce_codice& v : voci_codici()) {
    EXPECT_TRUE(trovati.insert(v.codice).second) << "two entries for " << v.codice;
    EXPECT_STREQ(significato_codice(v.codice), v.titolo);
  }
  EXPECT_EQ(trovati, attesi);
}

TEST(Manuale, EveryCodeExampleRecordsItsCodeWhereItsEntrySays) {
  for (const voce_codice& v : voci_codici()) {
    SCOPED_TRACE("code " + std::to_string(v.codice));
    risultato r;
    compila_coppia(v.linea, v.treno, r);
    EXPECT_EQ(r.codice, v.codice);
    // The code came from the example's row, not from a step after it, and
    // its message points there.
    if (v.codice < 1250) {
      EXPECT_EQ(r.a.descrizione_errore, v.descrizione);
      const problema_incontrato p = problema_della_compilazione(r.a, 0, r.osservatore);
      EXPECT_EQ(messaggio_problema(p, r.osservatore, {"linea", "treno", {}, {}}).riga, v.riga);
    }
    const bool con_metri = codice_con_posizione(v.codice, r.a.descrizione_errore);
    EXPECT_EQ(con_metri, v.metri != senza_metri);
    if (con_metri) {
      EXPECT_EQ(r.a.posizione_errore, v.metri);
    }
  }
}

TEST(Manuale, EveryKeywordExampleCompilesAndIsTakenForItsKeywordAlone) {
  for (const voce_chiave& v : voci_chiavi()) {
    SCOPED_TRACE(v.nome);
    const std::string esempio = v.esempio;
    const std::string chiave = esempio.substr(0, esempio.find(','));
    const auto trovate = voci_per_argomento(chiave);
    ASSERT_EQ(trovate.size(), 1u);
    EXPECT_EQ(trovate[0], &v);
    EXPECT_EQ(voci_per_argomento(v.nome), trovate);
    // The row in a scenario of 12 km: in the general section, in the line's
    // rows, or in the train description.
    const std::string dove = v.dove;
    std::string linea = "[generale]\nlunghezza percorso,  12000\n";
    // The train's make-up rows that an author always gives, but the example's own.
    std::string treno = "[generale]\n";
    for (const char* riga : {"numero vetture,  4", "sabbia,  200", "orologio,  8  30  0"}) {
      const std::string r = riga;
      if (r.substr(0, r.find(',')) != chiave) treno += r + "\n";
    }
    if (dove.find("general section") != std::string::npos && dove.find("after") == std::string::npos) {
      linea += esempio + "\n[curve]\n";
    } else if (dove.find("line") == 0) {
      linea += "[curve]\n" + esempio + "\n";
    } else {
      treno += esempio + "\n";
    }
    risultato r;
    compila_coppia(linea + "[fine]\n", treno + "[fine]\n", r);
    EXPECT_EQ(r.codice, 0);
    EXPECT_TRUE(r.osservatore.avvisi.empty()) << r.osservatore.avvisi.front().testo;
  }
}

TEST(Manuale, TopicsLeadWhereTheReaderWould) {
  struct caso {
    const char* argomento;
    std::vector<std::string> voci;
  };
  const caso casi[] = {
      {"curvad1", {"curva"}},
      {"sfondo uno", {"sfondo"}},
      {"progressiva chilometrica tre", {"progressiva chilometrica"}},
      {"Progressiva chilometrica tre", {}},  // case-sensitive: the reader passes it over
      {"LUNGHEZZA percorso", {"lunghezza percorso"}},
      {"ripetizione segnali 4 codici", {"ripetizione segnali"}},
      {"cartello_indicatore", {"cartello_indicatore"}},
      {"segnale rallentamento", {"segnale", "rallentamento"}},  // both handlers run
      {"frobnicate", {}},
  };
  for (const caso& c : casi) {
    std::vector<std::string> nomi;
    for (const voce_chiave* v : voci_per_argomento(c.argomento)) nomi.push_back(v->nome);
    EXPECT_EQ(nomi, c.voci) << c.argomento;
  }
}

TEST(Manuale, EveryRowOfTheEmbeddedScenarioHasAnEntry) {
  for (lista_righe lista : {righe_linea(), righe_treno()}) {
    for (const char* riga : lista) {
      const std::string testo = riga;
      if (testo == marcatore_fine || testo.front() == '[') continue;
      const std::string chiave = testo.substr(0, testo.find(','));
      EXPECT_FALSE(voci_per_argomento(chiave).empty()) << chiave;
    }
  }
}

TEST(Manuale, StarterScenarioCompilesWithoutProblemOrWarning) {
  risultato r;
  compila_coppia(unisci(righe_linea_iniziale()), unisci(righe_treno_iniziale()), r);
  EXPECT_EQ(r.codice, 0);
  for (const avviso_lettura& a : r.osservatore.avvisi) ADD_FAILURE() << a.riga << ": " << a.testo;
  // Three stations, and the make-up and clock the train half reads.
  EXPECT_EQ(r.a.punti[3].nome, "Arrivo");
  EXPECT_TRUE(r.a.punti[4].nome.empty());
  EXPECT_EQ(r.a.punti[84].posizione, 4);
  EXPECT_EQ(r.a.punti[86].valore_c, 8);
}

TEST(Manuale, CommittedDocumentsAreTheOnesTheEntriesMake) {
  const std::string codici = markdown_codici();
  std::string descrizioni = leggi_documento("docs/descriptions.md");
  const size_t inizio = descrizioni.find(inizio_generato);
  const size_t fine = descrizioni.find(fine_generato);
  ASSERT_NE(inizio, std::string::npos);
  ASSERT_NE(fine, std::string::npos);
  const size_t dopo_inizio = inizio + std::string(inizio_generato).size();
  if (aggiorna_documenti()) {
    scrivi_documento("docs/codes.md", codici);
    descrizioni.replace(dopo_inizio, fine - dopo_inizio, "\n" + markdown_chiavi());
    scrivi_documento("docs/descriptions.md", descrizioni);
    for (const voce_argomento& v : voci_argomenti()) scrivi_documento(std::string("docs/") + v.documento, markdown_argomento(v));
    GTEST_SKIP() << "documents written";
  }
  for (const voce_argomento& v : voci_argomenti()) {
    EXPECT_EQ(leggi_documento(std::string("docs/") + v.documento), markdown_argomento(v)) << "run tools/update-docs";
  }
  EXPECT_EQ(leggi_documento("docs/codes.md"), codici) << "run tools/update-docs";
  EXPECT_EQ(descrizioni.substr(dopo_inizio, fine - dopo_inizio), "\n" + markdown_chiavi())
      << "run tools/update-docs";
}
