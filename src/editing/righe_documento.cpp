// A description cut into rows by the compiler's own field reader.
#include "editing/righe_documento.h"

#include <cstdint>

#include "model/area_lavoro.h"
#include "model/maiuscole_ascii.h"
#include "reading/chiavi_righe.h"
#include "reading/lettore.h"

namespace {

// Where the reading stands: before the general section's header, in the
// line's general section, or among the rows after it.
enum class fase : uint8_t { prima, generale, righe };

// The byte offsets where the lines of the text begin, for the fields' ends.
std::vector<size_t> inizi_righe(std::string_view t) {
  std::vector<size_t> inizi{0};
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    if (t[i] == '\r' || t[i] == '\n') inizi.push_back(i + 1);
  }
  return inizi;
}

// The field that begins where the reader last began one, as it stands in the
// text: a quoted text to its closing quote, any other text to its last byte
// before a comma or the line end, a number to the blank that ends it.
campo_documento campo_letto(const lettore& l, std::string_view t, const std::vector<size_t>& inizi, std::string testo,
                            bool numero) {
  campo_documento c{l.riga_campo, l.colonna_campo, l.colonna_campo, std::move(testo)};
  if (c.riga < 1 || static_cast<size_t>(c.riga) > inizi.size()) return c;
  size_t i = inizi[static_cast<size_t>(c.riga) - 1] + static_cast<size_t>(c.inizio) - 1;
  const size_t inizio = i;
  auto fine_riga = [&](size_t k) { return k >= t.size() || t[k] == '\r' || t[k] == '\n'; };
  if (numero) {
    i += c.testo.size();
  } else if (i < t.size() && t[i] == '"') {
    ++i;
    while (!fine_riga(i) && t[i] != '"') ++i;
    if (!fine_riga(i)) ++i;
  } else {
    size_t ultimo = i;
    while (!fine_riga(i) && t[i] != ',') {
      if (t[i] != ' ' && t[i] != '\t') ultimo = i + 1;
      ++i;
    }
    i = ultimo;
  }
  c.fine = c.inizio + static_cast<int32_t>(i - inizio);
  return c;
}

}  // namespace

bool e_intestazione(std::string_view campo) {
  const size_t primo = campo.find_first_not_of(" \t");
  return campo.find('[') != std::string_view::npos && campo.find(']') != std::string_view::npos &&
         primo != std::string_view::npos && campo[primo] != '-';
}

struttura_documento analizza_righe(std::string_view testo, uint8_t descrizione) {
  struttura_documento s;
  const std::vector<size_t> inizi = inizi_righe(testo);
  lettore l;
  apri_testo(l, testo);
  fase f = fase::prima;
  std::string campo;
  while (leggi_testo(l, campo)) {
    campo_documento chiave = campo_letto(l, testo, inizi, campo, false);
    if (e_intestazione(campo)) {
      s.intestazioni.push_back(chiave);
      if (f == fase::prima && contiene_maiuscole_minuscole(campo, "[generale]")) {
        f = descrizione == in_linea ? fase::generale : fase::righe;
      } else if (f == fase::generale) {
        f = fase::righe;
      }
      continue;
    }
    if (f == fase::prima || commento(campo)) continue;
    genere_riga g{};
    if (!genere_di_chiave(campo, descrizione, g, f == fase::generale ? parte_linea::generale : parte_linea::righe)) {
      continue;
    }
    riga_documento r{g, std::move(chiave), {}};
    for (const campo_riga& c : riga_di(g).campi) {
      if (alla_fine(l)) break;
      if (c.letto == lettura_campo::testo) {
        if (!leggi_testo(l, campo)) break;
        r.valori.push_back(campo_letto(l, testo, inizi, campo, false));
      } else {
        int32_t valore = 0;
        leggi_numero(l, valore);  // a field that is no number is still cut: the row goes on
        if (l.riga_campo == 0) break;
        r.valori.push_back(campo_letto(l, testo, inizi, l.testo_numero, true));
      }
    }
    s.righe.push_back(std::move(r));
  }
  chiudi(l);
  return s;
}

bool campo_al_posto(const struttura_documento& s, int32_t riga, int32_t colonna, size_t& indice_riga, int& campo) {
  auto dentro = [&](const campo_documento& c) { return c.riga == riga && colonna >= c.inizio && colonna <= c.fine; };
  for (size_t i = 0; i < s.righe.size(); ++i) {
    const riga_documento& r = s.righe[i];
    if (r.chiave.riga > riga) break;
    if (dentro(r.chiave)) {
      indice_riga = i;
      campo = -1;
      return true;
    }
    for (size_t k = 0; k < r.valori.size(); ++k) {
      if (dentro(r.valori[k])) {
        indice_riga = i;
        campo = static_cast<int>(k);
        return true;
      }
    }
  }
  return false;
}
