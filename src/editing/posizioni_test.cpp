// The editor's positions against the compiler's columns, and the messages'
// framing on a byte stream.
#include "editing/posizioni.h"

#include <gtest/gtest.h>

#include "editing/coppie.h"
#include "editing/cornice_messaggi.h"

// Each case is converted both ways: the compiler's column to UTF-16 and UTF-8 editor columns, then
// those back to the compiler's column.
TEST(Posizioni, ColonneDelCompilatoreEDellEditor) {
  struct caso {
    const char* riga;
    int64_t colonna;  // the compiler's, from 1
    int64_t utf16, utf8;
  };
  // First case traced: column 8 is 'x', after c, i, t, t, à, € and a space; that is 7 UTF-16 units
  // and 1+1+1+1+2+3+1 = 10 UTF-8 bytes.
  const caso casi[] = {
      {"città€ x", 8, 7, 10},       // à and € before: one unit each in UTF-16, 2 and 3 bytes in UTF-8
      {"A😀B", 3, 3, 5},            // after a character beyond the BMP: 2 units, 4 bytes
      {"abc", 9, 3, 3},             // past the line's end: its end
      {"abc", 1, 0, 0},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(colonna_editor(c.riga, c.colonna, unita_colonne::utf16), c.utf16) << c.riga;
    EXPECT_EQ(colonna_editor(c.riga, c.colonna, unita_colonne::utf8), c.utf8) << c.riga;
    // Past the line's end the way back cannot return the column asked: "abc" at column 9 maps to
    // editor column 3, which maps back to 4, so that case is checked one way only.
    if (c.colonna <= static_cast<int64_t>(std::string_view(c.riga).size())) {
      EXPECT_EQ(colonna_compilatore(c.riga, c.utf16, unita_colonne::utf16), c.colonna) << c.riga;
      EXPECT_EQ(colonna_compilatore(c.riga, c.utf8, unita_colonne::utf8), c.colonna) << c.riga;
    }
  }
}

TEST(Posizioni, RigheEOffset) {
  const std::string testo = "ab\r\ncd\ref\ngh";  // CR LF, a lone CR, LF, then a last line without an end
  const righe_testo r = dividi_in_righe(testo);
  // The line starts are 0, 4 (after CR LF), 7 (after the lone CR) and 10 (after LF).
  ASSERT_EQ(r.inizi.size(), 4u);
  struct caso {
    posizione_editor p;
    std::optional<size_t> offset;
  };
  const caso casi[] = {
      {{0, 1}, 1}, {{1, 0}, 4}, {{1, 9}, 6}, {{2, 2}, 9}, {{3, 2}, 12}, {{4, 0}, std::nullopt}, {{-1, 0}, std::nullopt},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(offset_di(testo, r, c.p, unita_colonne::utf16), c.offset) << c.p.riga << ":" << c.p.carattere;
    // Only columns inside their line are checked back, since {1,9} comes back as column 2.
    if (c.offset && c.p.carattere <= 2) {
      const posizione_editor indietro = posizione_di(testo, r, *c.offset, unita_colonne::utf16);
      EXPECT_EQ(indietro.riga, c.p.riga);
      EXPECT_EQ(indietro.carattere, c.p.carattere);
    }
  }
  // Inside a character beyond the BMP: at its start.
  const std::string emoji = "A😀B";
  // A takes unit 0 and 😀 units 1 and 2, so column 2 falls inside the emoji and lands on its first
  // byte, offset 1.
  EXPECT_EQ(offset_di(emoji, dividi_in_righe(emoji), {0, 2}, unita_colonne::utf16), 1u);
}

// The esiste callback stands in for the disk: a train finds its line through the longest prefix
// whose LINE_linea.txt is present, and the rest of the name up to "-" becomes the train's name, as
// in Val_Nuovo_Cor.
TEST(Posizioni, CopieDiDescrizioni) {
  const std::set<std::string> presenti = {"/d/Val_Mor_linea.txt", "/d/Val_linea.txt", "/d/Lago_linea.txt"};
  const esiste_file esiste = [&](const std::filesystem::path& f) { return presenti.count(f.string()) > 0; };
  struct caso {
    const char* treno;
    const char* linea;  // empty: none
    const char* nome_treno;
  };
  const caso casi[] = {
      {"/d/Val_Mor_Cor-.txt", "/d/Val_Mor_linea.txt", "Cor"},  // the longest prefix
      {"/d/Val_Cor-.txt", "/d/Val_linea.txt", "Cor"},
      {"/d/Val_Nuovo_Cor-.txt", "/d/Val_linea.txt", "Nuovo_Cor"},
      {"/d/Monte_Cor-.txt", "", ""},
      {"/d/Cor-.txt", "", ""},
  };
  for (const caso& c : casi) {
    const std::optional<coppia> p = coppia_del_treno(c.treno, esiste);
    EXPECT_EQ(p.has_value(), *c.linea != '\0') << c.treno;
    if (!p) continue;
    EXPECT_EQ(p->linea, std::filesystem::path(c.linea)) << c.treno;
    EXPECT_EQ(p->nome_treno, c.nome_treno) << c.treno;
  }
  const std::vector<std::filesystem::path> candidati = {"/d/Val_Mor_Cor-.txt", "/d/Val_Cor-.txt", "/d/Val_X_Y-.txt"};
  // Val_linea.txt takes Val_Cor- and Val_X_Y-, but not Val_Mor_Cor-, which pairs with the longer
  // Val_Mor_linea.txt; so it gets 2 and Val_Mor_linea.txt gets 1.
  EXPECT_EQ(coppie_della_linea("/d/Val_linea.txt", candidati, esiste).size(), 2u);
  EXPECT_EQ(coppie_della_linea("/d/Val_Mor_linea.txt", candidati, esiste).size(), 1u);
}

// A frame needs a Content-Length header; a header block without one, or with a length that is no
// number or too long, is counted as discarded, and a body shorter than its length waits for more
// bytes.
TEST(Posizioni, CorniciDeiMessaggi) {
  struct caso {
    const char* nome;
    std::string byte;
    std::vector<std::string> messaggi;
    size_t scartati;
  };
  const caso casi[] = {
      {"two messages", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", {"{}", "[1]"}, 0},
      {"a header in any case, with a type", "content-length:  2 \r\nContent-Type: x\r\n\r\n{}", {"{}"}, 0},
      {"a header without a length", "X: 1\r\n\r\nContent-Length: 2\r\n\r\n{}", {"{}"}, 1},
      {"a length that is no number", "Content-Length: 2x\r\n\r\n", {}, 1},
      {"a message longer than the limit", "Content-Length: 99999999999\r\n\r\n{}", {}, 1},
      {"cut short", "Content-Length: 5\r\n\r\n{}", {}, 0},
  };
  for (const caso& c : casi) {
    lettore_cornici l;
    aggiungi_byte(l, c.byte);
    std::vector<std::string> letti;
    size_t scartati = 0;
    std::string contenuto, guasto;
    // Frames are drawn until the reader needs more bytes; a message cut short therefore counts
    // neither as read nor as discarded.
    for (esito_cornice e; (e = prossima_cornice(l, contenuto, guasto)) != esito_cornice::incompleto;) {
      if (e == esito_cornice::scartato) ++scartati; else letti.push_back(contenuto);
    }
    EXPECT_EQ(letti, c.messaggi) << c.nome;
    EXPECT_EQ(scartati, c.scartati) << c.nome;
  }
  // A header that never ends is dropped once past its bound.
  lettore_cornici l;
  // A block with no blank line to end it is dropped once it exceeds the header bound, and the
  // buffer is emptied so the reader does not keep growing.
  aggiungi_byte(l, std::string(lunghezza_massima_intestazione + 1, 'x'));
  std::string contenuto, guasto;
  EXPECT_EQ(prossima_cornice(l, contenuto, guasto), esito_cornice::scartato);
  EXPECT_TRUE(l.dati.empty());
  EXPECT_EQ(incornicia("{}"), "Content-Length: 2\r\n\r\n{}");
}
