// Aligned columns per kind of row, changing nothing the reader reads.
#include "editing/formattazione.h"

#include <algorithm>
#include <map>

#include "editing/posizioni.h"
#include "model/area_lavoro.h"
#include "model/utf8.h"
#include "reading/campi_righe.h"
#include "reading/lettore.h"

namespace {

bool bianco(char c) { return c == ' ' || c == '\t'; }

std::string_view senza_bianchi(std::string_view t) {
  while (!t.empty() && bianco(t.front())) t.remove_prefix(1);
  while (!t.empty() && bianco(t.back())) t.remove_suffix(1);
  return t;
}

// A line cut at its commas up to its first double quote; from the field that
// holds it the line is kept as it stands (`coda`), since a quoted text keeps
// its blanks and commas and whatever follows it on the line is dropped by the
// reader or belongs to it.
struct riga_tagliata {
  std::vector<std::string_view> celle;  // without their blanks
  std::string_view coda;                // from its first non-blank byte, as written
  bool con_coda = false;
};

riga_tagliata taglia(std::string_view riga) {
  riga_tagliata t;
  const size_t virgolette = riga.find('"');
  size_t inizio = 0;
  while (true) {
    const size_t virgola = riga.find(',', inizio);
    if (virgolette != std::string_view::npos && (virgola == std::string_view::npos || virgola > virgolette)) {
      std::string_view coda = riga.substr(inizio);
      while (!coda.empty() && bianco(coda.front())) coda.remove_prefix(1);
      t.coda = coda;
      t.con_coda = true;
      return t;
    }
    if (virgola == std::string_view::npos) {
      t.celle.push_back(senza_bianchi(riga.substr(inizio)));
      return t;
    }
    t.celle.push_back(senza_bianchi(riga.substr(inizio, virgola - inizio)));
    inizio = virgola + 1;
  }
}

size_t caratteri(std::string_view t) {
  size_t n = 0;
  for (size_t i = 0; i < t.size();) {
    char32_t c = 0;
    if (!decodifica_utf8(t, i, c)) ++i;
    ++n;
  }
  return n;
}

bool numero(std::string_view t) {
  double v = 0;
  return converti_numero(t, v);
}

// The kind of row a line begins, when its first field is a keyword of the description.
bool genere_della_riga(const riga_tagliata& t, uint8_t descrizione, genere_riga& g) {
  if (t.celle.empty() || t.celle.front().empty()) return false;
  const std::string_view chiave = t.celle.front();
  if (commento(chiave) || (chiave.find('[') != std::string_view::npos && chiave.find(']') != std::string_view::npos)) return false;
  if (t.celle.size() < 2 && !t.con_coda) return false;
  return genere_di_chiave(chiave, descrizione, g);
}

// The widths of a kind's columns: the keyword with its comma, then each value.
using larghezze = std::vector<size_t>;

void misura(const riga_tagliata& t, larghezze& w) {
  if (w.size() < t.celle.size()) w.resize(t.celle.size(), 0);
  for (size_t i = 0; i < t.celle.size(); ++i) w[i] = std::max(w[i], caratteri(t.celle[i]) + (i == 0 ? 1 : 0));
}

std::string allineata(const riga_tagliata& t, const larghezze& w) {
  std::string uscita;
  for (size_t i = 0; i < t.celle.size(); ++i) {
    const std::string_view c = t.celle[i];
    const bool ultima = i + 1 == t.celle.size() && !t.con_coda;
    if (i == 0) {
      uscita.append(c);
      if (ultima) break;
      uscita += ",";
      uscita.append(w[0] - caratteri(c) - 1 + 3, ' ');
      continue;
    }
    const size_t spazio = w[i] - caratteri(c);
    if (numero(c) || c.empty()) {
      uscita.append(spazio, ' ');
      uscita.append(c);
    } else {
      uscita.append(c);
      if (!ultima) uscita.append(spazio, ' ');
    }
    if (!ultima) uscita += ", ";
  }
  if (t.con_coda) uscita.append(t.coda);
  while (!uscita.empty() && bianco(uscita.back()) && !t.con_coda) uscita.pop_back();
  return uscita;
}

// Any other line keeps its text; only its blanks at the end go (the reader
// drops them before a line end), and a line of blanks alone becomes empty.
std::string ripulita(std::string_view riga) {
  if (riga.find('"') != std::string_view::npos) return std::string(riga);
  while (!riga.empty() && bianco(riga.back())) riga.remove_suffix(1);
  return std::string(riga);
}

}  // namespace

std::vector<riga_formattata> formatta(std::string_view testo, uint8_t descrizione, size_t prima, size_t ultima) {
  const righe_testo righe = dividi_in_righe(testo);
  const size_t n = righe.inizi.size();
  std::vector<riga_tagliata> tagliate(n);
  std::vector<int> generi(n, -1);
  std::map<int, larghezze> colonne;
  for (size_t i = 0; i < n; ++i) {
    tagliate[i] = taglia(riga_di(testo, righe, i));
    genere_riga g{};
    if (genere_della_riga(tagliate[i], descrizione, g)) {
      generi[i] = static_cast<int>(g);
      misura(tagliate[i], colonne[generi[i]]);
    }
  }
  std::vector<riga_formattata> cambiate;
  for (size_t i = prima; i < n && i <= ultima; ++i) {
    const std::string_view originale = riga_di(testo, righe, i);
    // The last line, without a line end after it: the blanks that follow the
    // last line end are a field of their own to the reader, and stay.
    const bool ultima_aperta = i + 1 == n;
    std::string nuova = generi[i] >= 0 ? allineata(tagliate[i], colonne[generi[i]])
                        : ultima_aperta && senza_bianchi(originale).empty() ? std::string(originale)
                                                                            : ripulita(originale);
    if (nuova != originale) cambiate.push_back({i, std::move(nuova)});
  }
  return cambiate;
}

std::string testo_formattato(std::string_view testo, uint8_t descrizione) {
  const righe_testo righe = dividi_in_righe(testo);
  const std::vector<riga_formattata> cambiate = formatta(testo, descrizione);
  std::string uscita;
  size_t k = 0;
  for (size_t i = 0; i < righe.inizi.size(); ++i) {
    const std::string_view riga = riga_di(testo, righe, i);
    const size_t inizio = righe.inizi[i];
    const size_t fine_riga = i + 1 < righe.inizi.size() ? righe.inizi[i + 1] : testo.size();
    if (k < cambiate.size() && cambiate[k].riga == i) {
      uscita += cambiate[k++].testo;
    } else {
      uscita.append(riga);
    }
    uscita.append(testo.substr(inizio + riga.size(), fine_riga - inizio - riga.size()));
  }
  return uscita;
}
