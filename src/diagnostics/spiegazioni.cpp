// Messages that point at a problem's cause.
#include "diagnostics/spiegazioni.h"

#include "model/area_lavoro.h"
#include "model/arrotonda.h"
#include "reading/campi_righe.h"
#include "reading/lettura.h"
#include "diagnostics/significati.h"

namespace {

const std::string& file_di(uint8_t descrizione, const nomi_descrizioni& file) {
  static const std::string nessuno;
  if (descrizione == in_linea) return file.linea;
  if (descrizione == in_treno) return file.treno;
  return nessuno;
}

// The codes of an object refused by a taken cell.
bool cella_occupata(int32_t codice) {
  using namespace codice_errore;
  switch (codice) {
    case cartello_su_cella_presa: case abbattimento_su_cella_presa: case segnale_su_cella_presa:
    case avviso_su_cella_presa: case inizio_su_cella_presa: case fine_su_cella_presa:
    case numerate_su_cella_presa: case tabella_su_cella_presa:
      return true;
    default:
      return false;
  }
}

bool e_numero(const std::string& testo) {
  double valore = 0;
  return converti_numero(testo, valore);
}

}  // namespace

bool riga_corta(const problema_incontrato& p) {
  if (p.codice != codice_errore::lettura_fallita || p.riga_chiave == 0 || !p.motivo.empty()) return false;
  if (p.valori_letti >= valori_di_riga(p.chiave)) return false;
  if (p.testo_campo.empty()) return p.a_fine_file;
  return p.riga > p.riga_campo_prima && !e_numero(p.testo_campo);
}

namespace {

// Points at the end of the line of the row's last value and says how many
// values it lacks.
void spiega_riga_corta(const problema_incontrato& p, messaggio& m) {
  m.riga = p.riga_campo_prima > 0 ? p.riga_campo_prima : p.riga_chiave;
  m.colonna = colonna_fine_riga;
  const std::string dove = p.testo_campo.empty() ? "the end of the file"
                                                 : campo_citato(p.testo_campo) + " at line " + std::to_string(p.riga);
  const int32_t valori = valori_di_riga(p.chiave);
  m.testo = "the row at line " + std::to_string(p.riga_chiave) + ", " + campo_citato(p.chiave) + ", takes " +
            std::to_string(valori) + (valori == 1 ? " value" : " values") + " and found " +
            std::to_string(p.valori_letti) + " before " + dove;
}

// "field "gradient" of the "pendenza" row": the field by its name in the table
// of fields, else by its place; the row's line when the field stands on another.
std::string campo_nominato(const problema_incontrato& p, const campo_riga* c) {
  std::string nome = c != nullptr ? "field \"" + std::string(c->nome) + "\"" : "value " + std::to_string(p.valori_letti + 1);
  nome += " of the " + campo_citato(p.chiave) + " row";
  if (p.riga != p.riga_chiave) nome += " at line " + std::to_string(p.riga_chiave);
  return nome;
}

// Why a field could not be read, when its stage did not say.
std::string perche_illeggibile(const problema_incontrato& p, const campo_riga* c) {
  if (p.testo_campo.empty()) {
    if (!p.vuoto_a_fine_riga) return "";
    return "its line ends with a comma, and a row goes on to the next line only when its line ends without one";
  }
  if (!e_numero(p.testo_campo)) return "it is not a number";
  const lettura_campo letto = c != nullptr ? c->letto : lettura_campo::intero_32;
  if (letto == lettura_campo::intero_16) return "it does not fit the field's 16 bits (-32768 to 32767)";
  if (letto == lettura_campo::byte) return "it does not fit the field's byte (0 to 255)";
  return "it does not fit the field's 32 bits (-2147483648 to 2147483647)";
}

// A field that could not be read, named with its row and its text.
std::string spiega_campo(const problema_incontrato& p) {
  genere_riga g{};
  const campo_riga* c = genere_di_chiave(p.chiave, p.descrizione, g) ? campo_di(g, static_cast<size_t>(p.valori_letti)) : nullptr;
  const std::string perche = p.motivo.empty() ? perche_illeggibile(p, c) : p.motivo;
  const std::string campo = campo_nominato(p, c);
  if (p.testo_campo.empty()) return campo + " is empty" + (perche.empty() ? "" : ": " + perche);
  return campo + " reads " + campo_citato(p.testo_campo) + ": " + perche;
}

std::string spiega_cella(const problema_incontrato& p, const osservatore_lettura& o, const nomi_descrizioni& file,
                         messaggio& m) {
  std::string testo = "cell " + std::to_string(p.cella) + " (" + std::to_string(p.metro_cella) + " m)";
  const auto trovato = o.oggetti.find(p.cella);
  if (trovato == o.oggetti.end()) return testo + " is already taken";
  const oggetto_piazzato& x = trovato->second;
  m.file_collegato = file_di(x.descrizione, file);
  m.riga_collegata = x.riga;
  const std::string riga = x.descrizione == p.descrizione ? "line " + std::to_string(x.riga)
                                                           : file_di(x.descrizione, file) + ":" + std::to_string(x.riga);
  return testo + " already holds " + x.cosa + " of " + riga;
}

// Error 15 past the line's end: how long the line is and where its length is
// written, and, when the row's position is itself too far, how far it may go
// (a row needs (q + 100) / 50 within the last cell P, a station (q + 800) /
// 50). A stage that says more names the cell beyond the line (a station's end
// marker); one that names none has found a cell before the line's start,
// which its length does not explain.
std::string spiega_oltre_le_celle(const problema_incontrato& p, const osservatore_lettura& o,
                                  const nomi_descrizioni& file) {
  if (o.riga_lunghezza == 0 || (!p.motivo.empty() && p.cella < 0)) return "";
  std::string testo = ": the line is " + std::to_string(o.lunghezza) + " m long (" + file.linea + ":" +
                      std::to_string(o.riga_lunghezza) + ")";
  genere_riga g{};
  const bool stazione = genere_di_chiave(p.chiave, p.descrizione, g) && g == genere_riga::stazione;
  const int64_t massima = arrotonda((o.lunghezza + 7000) / 50.0) * 50 - (stazione ? 800 : 100);
  if (!p.motivo.empty() || p.posizione <= massima) return testo;
  return testo + ", and " + (stazione ? "a station's" : "this row's") + " position may reach " +
         std::to_string(massima) + " m at most";
}

}  // namespace

messaggio messaggio_problema(const problema_incontrato& p, const osservatore_lettura& o, const nomi_descrizioni& file) {
  messaggio m;
  m.codice = p.codice;
  if (codice_con_posizione(p.codice, p.descrizione)) m.dove = "at " + std::to_string(p.posizione) + " m";
  m.testo = significato_codice(p.codice);
  m.file = file_di(p.descrizione, file);
  m.riga = p.riga;
  m.colonna = p.colonna;
  if (!p.motivo.empty()) m.testo = p.motivo;
  // Code 15 is also what a negative position of an object row records: its
  // cell would come before the first one.
  if (p.codice == codice_errore::oltre_la_linea && p.posizione < 0 && p.motivo.empty()) {
    m.testo = "position before the start of the line";
  } else if (p.codice == codice_errore::oltre_la_linea) {
    m.testo += spiega_oltre_le_celle(p, o, file);
  }
  if (riga_corta(p)) {
    spiega_riga_corta(p, m);
  } else if (p.codice == codice_errore::lettura_fallita && p.riga_chiave > 0) {
    m.testo = spiega_campo(p);
  }
  if (cella_occupata(p.codice) && p.cella >= 0) m.testo += ": " + spiega_cella(p, o, file, m);
  return m;
}
