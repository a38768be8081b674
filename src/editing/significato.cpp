// Formatting never changes what a description compiles to: the text it would
// write is compiled beside the text as it stands, each with the document's
// partner, and the two must record the same problem and give the same bytes.
#include <string_view>

#include "app/memorizza_percorso.h"
#include "editing/servitore_lingua.h"

namespace {

// A partner that reads every row of the other: a line long enough for any
// position, a train of its general section alone.
constexpr std::string_view linea_sostituta = "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";
constexpr std::string_view treno_sostituto = "[generale]\r\n[fine]\r\n";

struct compilato {
  int32_t intestazione = 0;
  int32_t codice = 0;
  int32_t posizione = 0;
  byte_compilati byte;
  bool operator==(const compilato& o) const {
    return intestazione == o.intestazione && codice == o.codice && posizione == o.posizione &&
           byte.tracciato == o.byte.tracciato && byte.punti == o.byte.punti && byte.celle == o.byte.celle;
  }
};

compilato compila_testi(const coppia& c, const std::string& linea, const std::string& treno) {
  static area_lavoro a;
  a.nome_linea = c.nome_linea;
  a.nome_treno = c.nome_treno;
  compilato e;
  e.intestazione = compila(a, 1, descrizioni_in_memoria(linea, treno));
  e.codice = a.codice_errore;
  e.posizione = a.posizione_errore;
  if (dimensionato(a) && e.intestazione == 0) e.byte = compilati_in_memoria(a);
  return e;
}

std::string compilato_di(servitore_lingua& s, const std::filesystem::path& file, std::string_view sostituto) {
  std::vector<diagnosi> intoppi;
  for (const auto& [uri, d] : s.aperti) {
    if (d.file == file) return testo_compilato({d.testo, true}, s.opzioni, intoppi);
  }
  const file_su_disco& f = leggi_su_disco(s.su_disco, file, s.contatore);
  if (!f.presente) return std::string(sostituto);
  return testo_compilato({f.byte, false}, s.opzioni, intoppi);
}

}  // namespace

bool stesso_significato(servitore_lingua& s, const documento_aperto& d, const std::string& nuovo) {
  std::vector<diagnosi> intoppi;
  const std::string prima = testo_compilato({d.testo, true}, s.opzioni, intoppi);
  const std::string dopo = testo_compilato({nuovo, true}, s.opzioni, intoppi);
  coppia c{{}, {}, "Linea", "Treno"};
  std::string partner;
  const bool linea = genere_di_file(d.file) == genere_documento::linea;
  if (linea) {
    partner = std::string(treno_sostituto);
  } else if (auto trovata = coppia_del_treno(d.file, [&s](const std::filesystem::path& f) {
               std::error_code e;
               for (const auto& [uri, a] : s.aperti) {
                 if (a.file == f) return true;
               }
               return std::filesystem::is_regular_file(f, e);
             })) {
    c = *trovata;
    partner = compilato_di(s, c.linea, linea_sostituta);
  } else {
    partner = std::string(linea_sostituta);
  }
  if (linea) return compila_testi(c, prima, partner) == compila_testi(c, dopo, partner);
  return compila_testi(c, partner, prima) == compila_testi(c, partner, dopo);
}
