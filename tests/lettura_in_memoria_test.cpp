// A description read from memory compiles exactly as the same bytes read from
// its file (the keep-going search relies on it), and listening to a
// compilation changes nothing that it compiles.
#include <gtest/gtest.h>

#include "prova_compilazione.h"
#include "reading/osservatore.h"

namespace {

// Everything one compilation leaves behind: the work area it filled, the value `compila` returned,
// and the observer that gathered its warnings and problems, so that two compilations can be
// compared member by member.
struct esito_prova {
  area_lavoro a;
  int32_t intestazione = 0;
  osservatore_lettura o;
};

// The line and train names are fixed, so the names of the compiled files agree between runs; the
// observer is handed over only when `ascolta` is true, so a run without listening has no observer
// set at all.
void compila_da(esito_prova& e, const descrizioni& sorgenti, bool ascolta = true) {
  e.a.nome_linea = "Valmorana";
  e.a.nome_treno = "Corsola";
  opzioni_compilazione opzioni;
  if (ascolta) opzioni.osservatore = &e.o;
  e.intestazione = compila(e.a, 1, sorgenti, opzioni);
}

// An area that was never sized yields an empty list, so two compilations that failed early compare
// equal. Otherwise the files go into a fresh temporary folder and are read back in the order
// `nomi_compilati` gives, which makes the byte lists comparable entry by entry.
std::vector<std::string> compilati(const area_lavoro& a) {
  if (!dimensionato(a)) return {};
  cartella_temporanea t;
  EXPECT_FALSE(scrivi_compilati(a, t.percorso));
  std::vector<std::string> byte;
  for (const std::string& nome : nomi_compilati(a)) byte.push_back(leggi_byte(t.percorso / nome));
  return byte;
}

TEST(LetturaInMemoria, MemoryAndFileGiveTheSameCompilation) {
  cartella_temporanea t;
  ASSERT_EQ(esegui(SCENARIO_EXE, {"sources", "d"}, t.percorso), 0);
  // The pairs are the tool's own generated sources, hand-written lines and trains with slopes,
  // signals and slowdowns, and texts with problems in them. This way failed compilations are
  // compared as well as clean ones.
  const std::pair<std::string, std::string> coppie[] = {
      {leggi_byte(t.percorso / "d" / "Valmorana_linea.txt"), leggi_byte(t.percorso / "d" / "Valmorana_Corsola-.txt")},
      {linea_con({"curvad1, 1500, 900", "pendenza, 0, 0, 7"}, 9000), treno_con({"velocita, 0, 113", "segnale, 2500, 2"})},
      {linea_con({}, 9000), treno_con({"segnale, 2500, 2, 4, 0, 0, 0, 2, 1,0,0, 0", "abbattimento, 2550, 270"})},
      {linea_con({"pendenza, 0, 3", "pendenza, 1010, 2", "pendenza, 1020, 1", "montagna, 1010, 2020, 11"}, 9000),
       treno_con({"velocita, 0, 113", "velocita, 1010, 97", "velocita, 1020, 80", "aderenza, 0, 90", "aderenza, 10, 80",
                  "[segnalli]", "segnale, 2530, 2, 4, 0, 0, 0, 2, 1,0,0, 0", "abbattimento, 3010, 270",
                  "rallentamento, 5010, 60, 500, 0, 1, 60", "cartello_indicatore, 6010, Ponte"})},
      {linea_con({"curvad9, 1500, 900"}, 9000), treno_con({})},
      {"no general section", treno_con({})},
  };
  for (const auto& [linea, treno] : coppie) {
    SCOPED_TRACE(linea.substr(0, 40));
    cartella_temporanea c;
    scrivi_testo(c.percorso / "l.txt", linea);
    scrivi_testo(c.percorso / "t.txt", treno);
    static esito_prova da_file, da_memoria, senza_ascolto;
    // Each result is reset before use, so nothing from the previous pair is carried into this one.
    da_file = esito_prova{};
    da_memoria = esito_prova{};
    senza_ascolto = esito_prova{};
    compila_da(da_file, {c.percorso / "l.txt", c.percorso / "t.txt", false});
    // This run listens to nothing, so only its compiled bytes and its error code are compared, not
    // its warnings.
    compila_da(senza_ascolto, {c.percorso / "l.txt", c.percorso / "t.txt", false}, false);
    // The names given here match no file in the folder, so the compiled bytes can only come from
    // the texts in memory.
    compila_da(da_memoria, descrizioni_in_memoria(linea, treno, "assente_linea.txt", "assente-.txt"));
    EXPECT_EQ(da_file.intestazione, da_memoria.intestazione);
    EXPECT_EQ(da_file.a.codice_errore, da_memoria.a.codice_errore);
    EXPECT_EQ(da_file.a.riga_errore, da_memoria.a.riga_errore);
    EXPECT_EQ(da_file.o.avvisi.size(), da_memoria.o.avvisi.size());
    EXPECT_EQ(da_file.o.problemi.size(), da_memoria.o.problemi.size());
    EXPECT_EQ(compilati(da_file.a), compilati(da_memoria.a));
    EXPECT_EQ(compilati(da_file.a), compilati(senza_ascolto.a));
    EXPECT_EQ(da_file.a.codice_errore, senza_ascolto.a.codice_errore);
  }
}

}  // namespace
