// Keywords offered at a row's start, fields shown inside a row.
#include "editing/completamento.h"

#include <algorithm>

#include "model/area_lavoro.h"

namespace {

// The rows as the house writes them: the three kilometre references and
// backgrounds, the signal repetition with its number of codes, a curve with
// its side and class.
constexpr chiave_offerta offerte_linea[] = {
    {genere_riga::lunghezza, "lunghezza percorso"},
    {genere_riga::progressiva, "progressiva chilometrica uno"},
    {genere_riga::progressiva, "progressiva chilometrica due"},
    {genere_riga::progressiva, "progressiva chilometrica tre"},
    {genere_riga::sfondo, "sfondo uno"},
    {genere_riga::sfondo, "sfondo due"},
    {genere_riga::sfondo, "sfondo tre"},
    {genere_riga::ripetizione, "ripetizione segnali 9 codici"},
    {genere_riga::ripetizione, "ripetizione segnali 4 codici"},
    {genere_riga::pendenza, "pendenza"},
    {genere_riga::curva, "curvad1"},
    {genere_riga::curva, "curvas1"},
    {genere_riga::montagna, "montagna"},
    {genere_riga::indicatori_v, "indicatori_v"},
    {genere_riga::cartello, "cartello_indicatore"},
};
// The keywords offered for a train description: any descrizione other than in_linea gets this
// table, and its order becomes the completion's sortText order.
constexpr chiave_offerta offerte_treno[] = {
    {genere_riga::massa_frenata, "percentuale massa frenata"},
    {genere_riga::vetture, "numero vetture"},
    {genere_riga::velocita, "velocita"},
    {genere_riga::aderenza, "aderenza"},
    {genere_riga::orologio, "orologio"},
    {genere_riga::sabbia, "sabbia"},
    {genere_riga::segnale, "segnale"},
    {genere_riga::rallentamento, "rallentamento"},
    {genere_riga::abbattimento, "abbattimento"},
    {genere_riga::stazione, "stazione"},
};

// A snippet's literal text: $, } and \ escaped.
std::string letterale(std::string_view t) {
  std::string s;
  for (char c : t) {
    // Escaping keeps a field name's literal "$" from being read as a placeholder in the snippet:
    // "a$b" becomes "a\$b".
    if (c == '$' || c == '}' || c == '\\') s.push_back('\\');
    s.push_back(c);
  }
  return s;
}

// Joins the row's field names with ", " and no separator before the first: fields "a" and "b" give
// "a, b", and a row without fields gives an empty text. It becomes each item's detail.
std::string nomi_campi(genere_riga g) {
  std::string t;
  for (const campo_riga& c : riga_di(g).campi) t += std::string(t.empty() ? "" : ", ") + c.nome;
  return t;
}

// The line's text before a column, in the compiled bytes.
std::string_view prima_di(const vista_documento& v, int32_t riga, int32_t colonna) {
  // Splits the whole compiled text on every call; riga counts from 1, so riga - 1 is the index
  // dividi_in_righe's lines are taken by.
  righe_testo r = dividi_in_righe(v.compilato);
  const std::string_view linea = riga_di(v.compilato, r, static_cast<size_t>(riga - 1));
  // A column of 0 or less counts as 1, so nothing is before it; a column past the line's end gives
  // the whole line. On "abc", column 3 gives "ab" and column 9 gives "abc".
  return linea.substr(0, std::min<size_t>(linea.size(), static_cast<size_t>(std::max(colonna, 1) - 1)));
}

}  // namespace

std::vector<chiave_offerta> chiavi_offerte(uint8_t descrizione) {
  // Copies the fixed table into a new vector on each call.
  if (descrizione == in_linea) return {std::begin(offerte_linea), std::end(offerte_linea)};
  return {std::begin(offerte_treno), std::end(offerte_treno)};
}

json_lsp completamenti(const vista_documento& v, int32_t riga, int32_t colonna, bool snippet) {
  json_lsp elementi = json_lsp::array();
  const std::string_view prima = prima_di(v, riga, colonna);
  const size_t inizio = prima.find_first_not_of(" \t");
  // Leading blanks are not part of the typed word: "  sfo" gives "sfo", and a line of only blanks
  // gives an empty word, so every keyword is still offered.
  const std::string_view scritto = inizio == std::string_view::npos ? std::string_view{} : prima.substr(inizio);
  // A keyword begins a line: nothing but its own letters before the cursor.
  if (scritto.find_first_of(",-[\"") != std::string_view::npos) return elementi;
  // The first column (from 1) of the typed word, or just after the blanks when nothing is typed: "
  // sfo" with the cursor at column 6 gives 3, so the edit replaces columns 3 to 6.
  const int32_t da = static_cast<int32_t>(inizio == std::string_view::npos ? prima.size() : inizio) + 1;
  const json_lsp sostituito = intervallo_json(v, riga, da, colonna);
  int ordine = 0;
  for (const chiave_offerta& o : chiavi_offerte(descrizione_di(v))) {
    const riga_campi& r = riga_di(o.genere);
    // Plain text writes "keyword, " ready for a value; a snippet writes "keyword," then three
    // spaces before the first placeholder and ", " between the others, numbered from 1: fields a
    // and b give "kw,   ${1:a}, ${2:b}".
    std::string testo = snippet ? letterale(o.testo) + "," : std::string(o.testo) + ", ";
    if (snippet) {
      int n = 0;
      for (const campo_riga& c : r.campi) {
        testo += std::string(n == 0 ? "   " : ", ") + "${" + std::to_string(n + 1) + ":" + letterale(c.nome) + "}";
        ++n;
      }
    }
    // In the LSP item kinds 15 is Snippet and 14 Keyword; insertTextFormat 2 is a snippet and 1
    // plain text. The sortText pads orders below 10 with one zero, "3" becoming "03", so text
    // order equals table order up to 100 items.
    json_lsp e = {{"label", o.testo},
                  {"kind", snippet ? 15 : 14},
                  {"detail", nomi_campi(o.genere)},
                  {"sortText", (ordine < 10 ? "0" : "") + std::to_string(ordine)},
                  {"filterText", o.testo},
                  {"insertTextFormat", snippet ? 2 : 1},
                  {"textEdit", {{"range", sostituito}, {"newText", testo}}}};
    ++ordine;
    elementi.push_back(std::move(e));
  }
  return elementi;
}

json_lsp aiuto_firma(const vista_documento& v, int32_t riga, int32_t colonna, bool markdown) {
  // Rows are walked in order until one whose keyword lies below the cursor's line; the last row
  // whose keyword or any value is on that line wins, so a row spread over several lines is found
  // from each of them.
  const riga_documento* trovata = nullptr;
  for (const riga_documento& r : v.struttura.righe) {
    if (r.chiave.riga > riga) break;
    const bool sulla_riga = r.chiave.riga == riga ||
                            std::any_of(r.valori.begin(), r.valori.end(), [&](const campo_documento& c) { return c.riga == riga; });
    if (sulla_riga) trovata = &r;
  }
  // Null while no row touches the line, or while the cursor is still within or right after the
  // keyword itself.
  if (trovata == nullptr || (trovata->chiave.riga == riga && colonna <= trovata->chiave.fine)) return nullptr;
  // The field under the cursor: the last one begun before it, or the next
  // once a separator follows it.
  const std::string_view prima = prima_di(v, riga, colonna);
  size_t attivo = 0;
  for (size_t i = 0; i < trovata->valori.size(); ++i) {
    const campo_documento& c = trovata->valori[i];
    // Fields are taken in order until one begins after the cursor; a field on an earlier line, or
    // one the cursor is past with a comma, space or tab written after its end, hands the mark to
    // the next. A field at columns 10 to 12 (end 13) followed by "," puts index 1 under a cursor
    // at column 14, since prima holds that comma at index 12.
    if (c.riga > riga || (c.riga == riga && c.inizio > colonna)) break;
    attivo = i;
    const bool dopo = c.riga < riga || colonna > c.fine;
    const bool separato = c.riga < riga || (c.riga == riga && prima.size() >= static_cast<size_t>(c.fine - 1) &&
                                            prima.substr(static_cast<size_t>(c.fine - 1)).find_first_of(", \t") != std::string_view::npos);
    if (dopo && separato) attivo = i + 1;
  }
  const riga_campi& r = riga_di(trovata->genere);
  if (r.campi.empty()) return nullptr;
  // Values typed beyond the table's fields keep the last parameter marked.
  attivo = std::min(attivo, r.campi.size() - 1);
  std::string etichetta = std::string(r.chiave) + ",";
  json_lsp parametri = json_lsp::array();
  for (size_t i = 0; i < r.campi.size(); ++i) {
    const campo_riga& c = r.campi[i];
    etichetta += i == 0 ? " " : ", ";
    // Each parameter's label is a start and end offset into the signature text: keyword "k" with
    // fields "a" and "b" gives "k, a, b" with offsets 3 to 4 and 6 to 7.
    const size_t da = etichetta.size();
    etichetta += c.nome;
    // An empty unit shows as "no unit", and the meaning follows ": " only when it is not empty.
    std::string spiegazione = std::string(*c.unita ? c.unita : "no unit") + ", " + c.intervallo +
                              (*c.significato ? std::string(": ") + c.significato : "");
    parametri.push_back({{"label", {da, etichetta.size()}},
                         {"documentation", {{"kind", markdown ? "markdown" : "plaintext"}, {"value", spiegazione}}}});
  }
  return {{"signatures", json_lsp::array({{{"label", etichetta}, {"parameters", parametri}, {"activeParameter", attivo}}})},
          {"activeSignature", 0},
          {"activeParameter", attivo}};
}
