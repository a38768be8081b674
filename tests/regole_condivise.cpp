// The values the tool's own C++ gives for the rules the scenario's page
// computes again in its script (the round step of a scale, the kilometre
// reading), for the page's browser test to compare with the page's own
// functions over the same inputs. One question a line on standard input, one
// answer a line on standard output:
//
//   passo ALMENO
//     -> the round step passo_rotondo gives, exact ("%.17g")
//   chilometri I81 F81 P81 I82 F82 P82 I83 F83 P83 METRO...
//     -> {"scenario": the page's data for a point table holding those three
//         kilometre references, "letture": [reading at each METRO, ...],
//         "testi": ["reading as text", ...]}
//
// A question it cannot read ends the run with status 2.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "drawing/dati_vista.h"
#include "drawing/disegno_linea.h"
#include "drawing/lettura_chilometrica.h"
#include "platform/formato.h"

namespace {

// Any finite double, the denormals included (strtod reports those as out of range).
bool leggi_doppio(const std::string& parola, double& valore) {
  char* fine = nullptr;
  valore = std::strtod(parola.c_str(), &fine);
  return !parola.empty() && *fine == '\0' && std::isfinite(valore);
}

bool leggi_intero(const std::string& parola, int64_t& valore) {
  char* fine = nullptr;
  errno = 0;
  valore = std::strtoll(parola.c_str(), &fine, 10);
  return !parola.empty() && *fine == '\0' && errno == 0;
}

std::string risposta_passo(std::istringstream& in) {
  std::string parola;
  double almeno = 0;
  if (!(in >> parola) || !leggi_doppio(parola, almeno)) return {};
  return formato("%.17g", passo_rotondo(almeno));
}

std::string risposta_chilometri(std::istringstream& in) {
  scenario_compilato s;
  for (int slot = 81; slot <= 83; ++slot) {
    int64_t terna[3];
    for (int64_t& v : terna) {
      std::string parola;
      if (!(in >> parola) || !leggi_intero(parola, v) || v < INT32_MIN || v > INT32_MAX) return {};
    }
    punto& p = s.punti[static_cast<size_t>(slot)];
    p.inizio = static_cast<int32_t>(terna[0]);
    p.fine = static_cast<int32_t>(terna[1]);
    p.posizione = static_cast<int32_t>(terna[2]);
  }
  const auto riferimenti = riferimenti_chilometrici(s.punti);
  std::string letture, testi, parola;
  for (int64_t metro = 0; in >> parola;) {
    if (!leggi_intero(parola, metro)) return {};
    const int64_t lettura = lettura_chilometrica(riferimenti, metro);
    aggiungi(letture, "%s%lld", letture.empty() ? "" : ", ", static_cast<long long>(lettura));
    testi += (testi.empty() ? "\"" : ", \"") + testo_chilometrico(lettura) + "\"";
  }
  // The data break their lines between values only (a string holds no line
  // end), so the answer stays on its line with them joined by blanks.
  std::string dati = json_scenario(s, "L", "T", nullptr);
  std::replace(dati.begin(), dati.end(), '\n', ' ');
  return "{\"scenario\": " + dati + ", \"letture\": [" + letture + "], \"testi\": [" + testi + "]}";
}

}  // namespace

int main() {
  std::string riga;
  for (int numero = 1; std::getline(std::cin, riga); ++numero) {
    std::istringstream in(riga);
    std::string domanda, risposta;
    in >> domanda;
    if (domanda == "passo") risposta = risposta_passo(in);
    if (domanda == "chilometri") risposta = risposta_chilometri(in);
    if (risposta.empty()) {
      std::fprintf(stderr, "<stdin>:%d: not a question this program answers: %s\n", numero, riga.c_str());
      return 2;
    }
    std::cout << risposta << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 2;
}
