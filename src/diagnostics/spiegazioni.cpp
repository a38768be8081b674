// Messages that point at a problem's cause.
#include "diagnostics/spiegazioni.h"

#include "model/area_lavoro.h"
#include "reading/lettura.h"
#include "diagnostics/significati.h"

namespace {

const std::string& file_di(uint8_t descrizione, const nomi_descrizioni& file) {
  static const std::string nessuno;
  if (descrizione == in_linea) return file.linea;
  if (descrizione == in_treno) return file.treno;
  return nessuno;
}

bool cella_occupata(int32_t codice) { return codice == 6 || codice == 7 || (codice >= 16 && codice <= 21); }

// A reading failure because the row ran out of values: the next field was the
// next row's keyword, or the file ended.
bool riga_corta(const problema_incontrato& p) {
  return p.codice == 25 && p.riga_chiave > 0 && (p.riga > p.riga_chiave || p.a_fine_file) &&
         p.valori_letti < valori_di_riga(p.chiave);
}

// Points at the end of the row's line and says how many values it lacks.
void spiega_riga_corta(const problema_incontrato& p, const nomi_descrizioni& file, messaggio& m) {
  m.riga = p.riga_chiave;
  const std::string_view testo = p.descrizione == in_linea ? file.testo_linea : file.testo_treno;
  m.colonna = static_cast<int32_t>(riga_del_testo(testo, p.riga_chiave).size()) + 1;
  const std::string dove = p.a_fine_file ? "the end of the file" : "line " + std::to_string(p.riga) + "'s keyword";
  const int32_t valori = valori_di_riga(p.chiave);
  m.testo = "the row at line " + std::to_string(p.riga_chiave) + ", " + campo_citato(p.chiave) + ", takes " +
            std::to_string(valori) + (valori == 1 ? " value" : " values") + " and found " +
            std::to_string(p.valori_letti) + " before " + dove;
}

std::string spiega_cella(const problema_incontrato& p, const osservatore_lettura& o, const nomi_descrizioni& file) {
  std::string testo = "cell " + std::to_string(p.cella) + " (" + std::to_string(p.metro_cella) + " m)";
  const auto trovato = o.oggetti.find(p.cella);
  if (trovato == o.oggetti.end()) return testo + " is already taken";
  const oggetto_piazzato& x = trovato->second;
  const std::string riga = x.descrizione == p.descrizione ? "line " + std::to_string(x.riga)
                                                           : file_di(x.descrizione, file) + ":" + std::to_string(x.riga);
  return testo + " already holds " + x.cosa + " of " + riga;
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
  if (riga_corta(p)) spiega_riga_corta(p, file, m);
  if (cella_occupata(p.codice) && p.cella >= 0) m.testo += ": " + spiega_cella(p, o, file);
  return m;
}
