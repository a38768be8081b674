// Lays out decompiled rows: one width per value column of a section, numbers
// right-aligned, the comment of a row that leaves the usual layout on the line
// before it.
#include "decompile/righe_descrizione.h"

#include <algorithm>

namespace {

// The widest text of each value column of a section.
using larghezze = std::vector<size_t>;

larghezze misura(const sezione_descrizione& s) {
  larghezze w;
  for (const riga_descrizione& r : s.righe) {
    if (w.size() < r.valori.size()) w.resize(r.valori.size(), 0);
    for (size_t i = 0; i < r.valori.size(); ++i) w[i] = std::max(w[i], std::to_string(r.valori[i]).size());
  }
  return w;
}

std::string a_destra(const std::string& t, size_t larghezza) {
  return t.size() >= larghezza ? t : std::string(larghezza - t.size(), ' ') + t;
}

void scrivi_riga(const riga_descrizione& r, const std::vector<size_t>& w, std::string& out) {
  if (!r.perche.empty()) {
    // A comment line is read field by field too: a comma in it would start a
    // field that the reader takes for a keyword.
    std::string commento = r.perche;
    std::replace(commento.begin(), commento.end(), ',', ';');
    out += "- " + commento + "\r\n";
  }
  out += r.chiave + ",";
  for (size_t i = 0; i < r.valori.size(); ++i) {
    const std::string numero = a_destra(std::to_string(r.valori[i]), w[i]);
    if (r.numeri_a_spazi) {
      out += "    " + numero;
    } else {
      out += (i == 0 ? "   " : ", ") + numero;
    }
  }
  if (r.con_testo) {
    std::string campo;
    campo_testo(r.testo, campo);
    out += ",";
    if (!campo.empty()) out += " " + campo;
  }
  out += "\r\n";
}

}  // namespace

riga_descrizione riga_con(std::string chiave, std::vector<int64_t> valori, std::string perche) {
  riga_descrizione r;
  r.chiave = std::move(chiave);
  r.valori = std::move(valori);
  r.perche = std::move(perche);
  return r;
}

bool campo_testo(const std::string& testo, std::string& campo) {
  campo.clear();
  if (testo.find_first_of("\r\n") != std::string::npos) return false;
  const bool bianchi_ai_lati =
      !testo.empty() && (testo.front() == ' ' || testo.front() == '\t' || testo.back() == ' ' || testo.back() == '\t');
  const bool da_virgolette = bianchi_ai_lati || testo.find(',') != std::string::npos || (!testo.empty() && testo.front() == '"');
  if (!da_virgolette) {
    campo = testo;
    return true;
  }
  if (testo.find('"') != std::string::npos) return false;
  campo = "\"" + testo + "\"";
  return true;
}

std::string testo_descrizione(const descrizione_scritta& d) {
  std::string out;
  for (const sezione_descrizione& s : d.sezioni) {
    out += s.intestazione + "\r\n";
    const larghezze w = misura(s);
    for (const riga_descrizione& r : s.righe) scrivi_riga(r, w, out);
  }
  out += "[fine]\r\n";
  return out;
}
