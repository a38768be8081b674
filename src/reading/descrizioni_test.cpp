#include "reading/descrizioni.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "content/emissione.h"
#include "prova_compilazione.h"
#include "reading/lettore.h"
#include "reading/osservatore.h"

namespace {

// All that a compilation leaves: the record of its problem, the warnings, the
// header's result and the compiled bytes.
struct esito_compilazione {
  int32_t intestazione = 0;
  int32_t codice = 0, posizione = 0, riga = 0, colonna = 0;
  uint8_t descrizione = 0;
  std::vector<std::string> avvisi;
  byte_compilati byte;
  bool operator==(const esito_compilazione& o) const {
    return intestazione == o.intestazione && codice == o.codice && posizione == o.posizione && riga == o.riga &&
           colonna == o.colonna && descrizione == o.descrizione && avvisi == o.avvisi &&
           byte.tracciato == o.byte.tracciato && byte.punti == o.byte.punti && byte.celle == o.byte.celle;
  }
};

esito_compilazione compila_da(const descrizioni& sorgenti) {
  area_lavoro a;
  a.nome_linea = "Valmorana";
  a.nome_treno = "Corsola";
  osservatore_lettura osservatore;
  opzioni_compilazione opzioni;
  opzioni.osservatore = &osservatore;
  esito_compilazione e;
  e.intestazione = compila(a, 1, sorgenti, opzioni);
  e.codice = a.codice_errore;
  e.posizione = a.posizione_errore;
  e.riga = a.riga_errore;
  e.colonna = a.colonna_errore;
  e.descrizione = a.descrizione_errore;
  for (const avviso_lettura& v : osservatore.avvisi) {
    e.avvisi.push_back(std::to_string(v.descrizione) + ":" + std::to_string(v.riga) + ":" +
                       std::to_string(v.colonna) + ": " + v.testo);
  }
  if (dimensionato(a) && e.intestazione == 0) e.byte = compilati_in_memoria(a);
  return e;
}

// `prima`, blanks, then `ultimo` as the last bytes of the file reader's first
// block, so that what follows stands in the next block.
std::string fino_al_blocco(const std::string& prima, const std::string& ultimo) {
  constexpr size_t blocco = size_t{1} << 16;
  return prima + std::string(blocco - prima.size() - ultimo.size(), ' ') + ultimo;
}

}  // namespace

// The same bytes read from a file and from memory compile alike, down to the
// warnings and every compiled byte: across the file reader's blocks, line ends
// of every kind, fields longer than a block, and texts cut anywhere.
TEST(DescrizioniInMemoria, CompileAsTheSameBytesFromAFile) {
  const std::string linea = *testo_lista(righe_linea());
  const std::string treno = *testo_lista(righe_treno());
  const std::string corta = linea_con({"curvad3,  1500,  900", "pendenza, 0, 4", "cartello indicatore, 2000, \"VIA\""}, 9000);
  std::string cr_solo = corta;
  for (char& c : cr_solo) c = c == '\n' ? ' ' : c;
  std::string lf_solo;
  for (char c : corta) {
    if (c != '\r') lf_solo += c;
  }
  struct caso { const char* nome; std::string linea, treno; };
  const std::vector<caso> casi = {
      {"the embedded scenario", linea, treno},
      {"a short line", corta, treno_con({"velocita, 0, 150"})},
      {"lone CR and lone LF", cr_solo, lf_solo},
      {"CR LF split across the block", fino_al_blocco("[generale]", "\r") + "\n" + corta, treno},
      {"a comment longer than a block", "-" + std::string(70000, 'x') + "\r\n" + corta, treno},
      {"a quoted field running past a block",
       corta.substr(0, corta.size() - 8) + "cartello indicatore, 3000, \"" + std::string(80000, 'Q'), treno},
      {"the embedded line cut short", linea.substr(0, linea.size() / 2), treno.substr(0, 999)},
      {"NUL bytes and no last line end", std::string("[generale]\0lunghezza percorso, 10\0", 34) + "00", "x"},
      {"empty texts", "", ""},
      {"a field past the length limit", corta, "[generale]\r\n" + std::string(lunghezza_massima_campo + 10, '7')},
  };
  for (const caso& c : casi) {
    cartella_temporanea t;
    const descrizioni file{t.percorso / "Valmorana_linea.txt", t.percorso / "Valmorana_Corsola-.txt", false};
    scrivi_testo(file.linea, c.linea);
    scrivi_testo(file.treno, c.treno);
    const esito_compilazione da_file = compila_da(file);
    const esito_compilazione da_memoria = compila_da(descrizioni_in_memoria(c.linea, c.treno, file.linea, file.treno));
    EXPECT_TRUE(da_file == da_memoria) << c.nome << ": code " << da_file.codice << " / " << da_memoria.codice
                                       << " at line " << da_file.riga << " / " << da_memoria.riga;
    // Reading from memory leaves the files alone, even where reading deletes them.
    descrizioni da_cancellare = descrizioni_in_memoria(c.linea, c.treno, file.linea, file.treno);
    da_cancellare.cancella = true;
    compila_da(da_cancellare);
    EXPECT_TRUE(std::filesystem::exists(file.linea) && std::filesystem::exists(file.treno)) << c.nome;
  }
}

// Two cases the table cannot show by its results alone: the embedded scenario
// compiles clean from memory, and a long field is read whole across blocks.
TEST(DescrizioniInMemoria, ReadTheEmbeddedScenarioAndFieldsAcrossBlocks) {
  const std::string linea = *testo_lista(righe_linea());
  const std::string treno = *testo_lista(righe_treno());
  const esito_compilazione e = compila_da(descrizioni_in_memoria(linea, treno));
  EXPECT_EQ(e.codice, 0);
  EXPECT_EQ(e.byte.celle.size(), 70380u);
  EXPECT_EQ(e.byte.tracciato.size(), 4690964u);

  const std::string testo = fino_al_blocco("uno,", "d") + "ue\r\n" + std::string(100000, 'z') + ",tre";
  cartella_temporanea t;
  scrivi_testo(t.percorso / "f.txt", testo);
  lettore da_file, da_memoria;
  ASSERT_TRUE(apri(da_file, t.percorso / "f.txt"));
  apri_testo(da_memoria, testo);
  for (lettore* l : {&da_file, &da_memoria}) {
    std::vector<std::string> campi;
    std::string campo;
    while (leggi_testo(*l, campo)) campi.push_back(campo);
    ASSERT_EQ(campi.size(), 4u);
    EXPECT_EQ(campi[0], "uno");
    EXPECT_EQ(campi[1], "due");
    EXPECT_EQ(campi[2], std::string(100000, 'z'));
    EXPECT_EQ(campi[3], "tre");
    EXPECT_EQ(l->riga, 2);
    chiudi(*l);
  }
}
