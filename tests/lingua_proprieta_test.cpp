// The language server against the compiler, over generated scenarios: for
// both files of each, clean and with problems put in, the server's
// diagnostics are those `scenario compile --keep-going --json` prints (line,
// column, code or kind, message), and formatting keeps every compiled byte
// and changes nothing the second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <tuple>

#include "app/memorizza_percorso.h"
#include "diagnostics/significati.h"
#include "editing/formattazione.h"
#include "model/codifica_descrizioni.h"
#include "model/testo_uscita.h"
#include "prova_compilazione.h"
#include "prova_lingua.h"
#include "scenari_casuali.h"

using json = valore_json;

namespace {

// The number of seeds comes from VALMORANA_LSP_SCENARIOS, or 60 when it is unset. `atoi` turns a
// non-numeric value into 0, and then no seed runs and the final check that something was compared
// fails.
int numero_di_scenari() {
  const char* n = std::getenv("VALMORANA_LSP_SCENARIOS");
  return n != nullptr ? std::atoi(n) : 60;
}

// Problems put into a description: a value that is no number, a value left
// over, a keyword misspelt, a row cut short, a position off the grid, a row
// repeated (its cell then taken), on a few of its lines.
std::string con_problemi(const std::string& testo, uint32_t seme) {
  // The generator is seeded, so a seed named in a failure report brings back the same problems.
  std::mt19937 caso(seme);
  std::vector<std::string> righe;
  size_t i = 0;
  // The text is split on CRLF, and text after the last CRLF is kept as a line of its own. For
  // example, "a\r\nb\r\nc" becomes "a", "b", "c"; a trailing CRLF adds no empty line.
  while (i < testo.size()) {
    const size_t fine = testo.find("\r\n", i);
    righe.push_back(testo.substr(i, fine - i));
    i = fine == std::string::npos ? testo.size() : fine + 2;
  }
  // One to four changes are made, and none at all when the text has three lines or fewer.
  const int quanti = 1 + static_cast<int>(caso() % 4);
  for (int k = 0; k < quanti && righe.size() > 3; ++k) {
    // `n` runs from 1 to size−2, so the first and last lines are never touched. With 5 lines, for
    // example, n is 1, 2 or 3.
    const size_t n = 1 + caso() % (righe.size() - 2);
    std::string& r = righe[n];
    const size_t virgola = r.find(',');
    // Case 2 swaps the second and third characters, misspelling the keyword. Case 3 cuts from the
    // last comma only when it is not the first one, so the keyword and one value stay. Case 4 puts
    // 17 in front of the first value. The default case repeats the row.
    switch (caso() % 6) {
      case 0: r += "x"; break;
      case 1: r += ", 5"; break;
      case 2: if (r.size() > 3) std::swap(r[1], r[2]); break;
      case 3: if (r.rfind(',') != std::string::npos && r.rfind(',') != virgola) r.erase(r.rfind(',')); break;
      case 4: if (virgola != std::string::npos) r.insert(virgola + 1, " 17"); break;
      default: righe.insert(righe.begin() + static_cast<std::ptrdiff_t>(n), r); break;
    }
  }
  std::string uscita;
  // Every line gets CRLF back, so the result ends with CRLF even when the input did not.
  for (const std::string& r : righe) uscita += r + "\r\n";
  return uscita;
}

using voce = std::tuple<std::string, int64_t, int64_t, std::string, std::string>;  // file, line, column, code or kind, message

// Codes reach this point as strings or as numbers. A number is dumped, so 12 gives "12" and
// matches `std::to_string` on the compiler side.
std::string come_testo(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

// What compile --keep-going --json reports, each problem as the server words it.
std::multiset<voce> dal_compilatore(const json& j, const std::string& file_treno) {
  std::multiset<voce> voci;
  for (const json& w : j["warnings"]) {
    voci.insert({w["file"].get<std::string>(), w["line"].get<int64_t>(), w["column"].get<int64_t>(), w["kind"].get<std::string>(),
                 testo_stampabile(w["message"].get<std::string>())});
  }
  for (const json& e : j.value("errors", json::array())) {
    const int32_t codice = e["code"];
    const bool senza_file = e["file"].is_null();
    // The file kind passed to `codice_con_posizione` is taken from the error's file: none, the
    // train, or otherwise the line.
    const uint8_t descrizione = senza_file ? in_nessuna : e["file"] == file_treno ? in_treno : in_linea;
    std::string testo = "error " + std::to_string(codice);
    // The text is built as "error N at P m: message", with the position only for codes that carry
    // one in that kind of file.
    if (codice_con_posizione(codice, descrizione)) testo += " at " + std::to_string(e["position"].get<int64_t>()) + " m";
    testo += ": " + e["message"].get<std::string>();
    // A problem without a row stands at the top of its file; one without a file, at the train's.
    const bool senza_riga = senza_file || e["line"].is_null();
    voci.insert({senza_file ? file_treno : e["file"].get<std::string>(), senza_riga ? 1 : e["line"].get<int64_t>(),
                 senza_riga ? 1 : e["column"].get<int64_t>(), std::to_string(codice), testo_stampabile(testo)});
  }
  return voci;
}

std::multiset<voce> dal_servitore(const json& diagnostiche, const std::string& file) {
  std::multiset<voce> voci;
  for (const json& d : diagnostiche) {
    // The server's positions count from zero and the compiler's from one, hence the +1 on both
    // line and column.
    voci.insert({file, d["range"]["start"]["line"].get<int64_t>() + 1, d["range"]["start"]["character"].get<int64_t>() + 1,
                 come_testo(d["code"]), d["message"].get<std::string>()});
  }
  return voci;
}

std::string in_utf8(const std::string& byte_1252) {
  std::string u;
  size_t inutilizzato = 0;
  // The third output of the conversion is not checked.
  da_1252_a_utf8(byte_1252, u, inutilizzato);
  return u;
}

struct compilato {
  int32_t codice = 0;
  byte_compilati byte;
  // Compilations are equal when their codes match and their track, point and cell bytes are
  // identical.
  bool operator==(const compilato& o) const {
    return codice == o.codice && byte.tracciato == o.byte.tracciato && byte.punti == o.byte.punti && byte.celle == o.byte.celle;
  }
};

compilato compila_testi(const std::string& linea, const std::string& treno) {
  // The work area is static and reused; its names are set again on every call.
  static area_lavoro a;
  a.nome_linea = "L";
  a.nome_treno = "T";
  compilato c;
  c.codice = compila(a, 1, descrizioni_in_memoria(linea, treno));
  // A zero return falls back to the area's error code, so a failure reported either way is
  // compared.
  if (c.codice == 0) c.codice = a.codice_errore;
  if (dimensionato(a)) c.byte = compilati_in_memoria(a);
  return c;
}

}  // namespace

TEST(LinguaProprieta, LeDiagnosticheSonoQuelleDelCompilatoreELaFormattazioneNonCambiaNulla) {
  const int n = numero_di_scenari();
  int64_t scenari = 0, confrontate = 0, differenze = 0, formattati = 0, con_errori = 0;
  for (int seme = 1; seme <= n; ++seme) {
    const scenario_casuale base = genera_scenario(static_cast<uint32_t>(seme));
    for (int variante = 0; variante < 2; ++variante) {
      // Variant 0 is the clean scenario and variant 1 the one with problems. The seeds seme*7+1
      // and seme*7+2 give the line and the train different changes.
      const std::string linea = variante == 0 ? base.linea : con_problemi(base.linea, static_cast<uint32_t>(seme) * 7 + 1);
      const std::string treno = variante == 0 ? base.treno : con_problemi(base.treno, static_cast<uint32_t>(seme) * 7 + 2);
      cartella_temporanea c;
      scrivi_testo(c.percorso / "L_linea.txt", linea);
      scrivi_testo(c.percorso / "L_T-.txt", treno);
      const esito_strumento k =
          lancia({"compile", "--keep-going", "--json", "L_linea.txt", "L_T-.txt", "-o", "uscita"}, c.percorso);
      const json atteso = json::parse(k.uscita);
      con_errori += atteso["code"] != 0;
      servitore_di_prova s;
      const std::string uri_linea = uri_di_file(c.percorso / "L_linea.txt");
      const std::string uri_treno = uri_di_file(c.percorso / "L_T-.txt");
      s.apri(uri_linea, in_utf8(linea));
      s.apri(uri_treno, in_utf8(treno));
      std::multiset<voce> trovate = dal_servitore(s.diagnostiche(uri_linea), "L_linea.txt");
      const std::multiset<voce> del_treno = dal_servitore(s.diagnostiche(uri_treno), "L_T-.txt");
      trovate.insert(del_treno.begin(), del_treno.end());
      const std::multiset<voce> attese = dal_compilatore(atteso, "L_T-.txt");
      ++scenari;
      confrontate += static_cast<int64_t>(attese.size());
      std::vector<voce> diverse;
      // Both sides are sorted multisets, so the symmetric difference holds every entry found on
      // only one side, with duplicates counted.
      std::set_symmetric_difference(attese.begin(), attese.end(), trovate.begin(), trovate.end(), std::back_inserter(diverse));
      differenze += static_cast<int64_t>(diverse.size());
      for (const voce& d : diverse) {
        // An entry that is counted among the expected ones was printed by compile only; any other
        // was found by the server only.
        ADD_FAILURE() << "seed " << seme << (variante ? " with problems" : "") << ": " << (attese.count(d) ? "compile only: " : "server only: ")
                      << std::get<0>(d) << ":" << std::get<1>(d) << ":" << std::get<2>(d) << " " << std::get<3>(d) << " " << std::get<4>(d);
      }
      // Formatting keeps every compiled byte and changes nothing the second time.
      const std::string linea_f = testo_formattato(linea, in_linea), treno_f = testo_formattato(treno, in_treno);
      // The formatted pair must compile to the same code and bytes as the original pair, whether
      // that compilation failed or not.
      EXPECT_TRUE(compila_testi(linea, treno) == compila_testi(linea_f, treno_f)) << "seed " << seme << " variant " << variante;
      EXPECT_EQ(testo_formattato(linea_f, in_linea), linea_f) << "seed " << seme;
      EXPECT_EQ(testo_formattato(treno_f, in_treno), treno_f) << "seed " << seme;
      formattati += 2;
    }
  }
  std::printf("language server against compile --keep-going --json: %lld scenarios tried (%lld with errors), "
              "%lld diagnostics compared, %lld differences; %lld descriptions formatted\n",
              static_cast<long long>(scenari), static_cast<long long>(con_errori), static_cast<long long>(confrontate),
              static_cast<long long>(differenze), static_cast<long long>(formattati));
  // The check that something was compared keeps a run that tried no scenario, or found no
  // diagnostic anywhere, from passing silently.
  EXPECT_EQ(differenze, 0);
  EXPECT_GT(confrontate, 0);
}
