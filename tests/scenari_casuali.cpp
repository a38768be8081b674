// The generator of random scenarios: lines of 10 to 60 km with kilometre
// references (ties and the all-zero case among them), curves of every class and
// side (some joined end to start), gradients (some off the grid, some reaching
// the last cells), mountains with and without markers (some within 150 m of the
// one before), boards and signboards; trains with stretches, stations of every
// kind, signals close together, slowdowns with their numbered cells and
// abatements. Many come out with a problem; the test keeps those that do not.
#include "scenari_casuali.h"

#include <random>
#include <vector>

namespace {

struct dado {
  std::mt19937 g;
  int64_t tra(int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(g); }
  bool forse(int percento) { return tra(1, 100) <= percento; }
};

std::string r(std::initializer_list<int64_t> valori, const char* chiave) {
  std::string s = chiave;
  for (int64_t v : valori) s += ",  " + std::to_string(v);
  return s + "\r\n";
}

void progressive(dado& d, std::string& t) {
  const char* nomi[3] = {"progressiva chilometrica uno", "progressiva chilometrica due", "progressiva chilometrica tre"};
  const bool zero = d.forse(15);
  int64_t primo = 50 * d.tra(0, 400);
  for (const char* n : nomi) {
    if (!d.forse(30)) primo = 50 * d.tra(0, 400);  // else a tie with the one before
    t += r({zero ? 0 : primo, 50 * d.tra(-2000, 4000), d.tra(0, 1)}, n);
  }
}

std::string chiave_curva(dado& d) {
  return std::string("curva") + (d.forse(50) ? "d" : "s") + std::to_string(d.tra(1, 6));
}

// Two curves from one start near the end of the line: the second turns only
// from where the first ends, past the last position a row may hold.
void curve_in_fondo(dado& d, int64_t ultima_cella, std::string& t) {
  const int64_t inizio = 50 * ultima_cella - 100 - d.tra(0, 40);
  const int64_t prima = d.tra(60, 80);
  t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(prima) + "\r\n";
  t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(prima + d.tra(1, 20)) + "\r\n";
}

void curve(dado& d, int64_t lunghezza, std::string& t) {
  int64_t cursore = d.tra(0, 3000);
  while (true) {
    const int64_t inizio = cursore;
    const int64_t n = d.tra(1, 1500);
    if (inizio + n > lunghezza) return;
    t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(n) + "\r\n";
    cursore = inizio + n + (d.forse(25) ? 0 : d.tra(1, 4000));
  }
}

void pendenze(dado& d, int64_t ultima_cella, std::string& t) {
  int64_t p = 0;
  while (p <= 50 * (ultima_cella - 2)) {
    t += r({p, d.tra(-30, 30)}, "pendenza");
    if (d.forse(3)) t += r({p, d.tra(-30, 30)}, "pendenza");  // two rows in one cell
    p += d.forse(10) ? d.tra(1, 49) : 50 * d.tra(1, 120);
  }
  if (d.forse(20)) t += r({50 * (ultima_cella - 2), d.tra(-30, 30)}, "pendenza");
}

void montagne(dado& d, int64_t lunghezza, std::string& t) {
  int64_t p = 50 * d.tra(4, 40);
  int64_t fine_prima = -1000;
  while (true) {
    const int64_t inizio = p;
    const int64_t fine = inizio + 50 * d.tra(1, 40);
    if (fine > lunghezza) return;
    const bool vicina = p - fine_prima <= 150;
    if (vicina && d.forse(40)) t += r({0, 0, 1}, "montagna");  // an empty row: the next keeps its kind
    const int64_t scarto = p - fine_prima == 150 && d.forse(50) ? d.tra(1, 24) : 0;
    t += r({inizio + scarto, fine, d.tra(1, 6) + (d.forse(50) ? 10 : 0)}, "montagna");
    fine_prima = fine;
    p = fine + (d.forse(30) ? 50 * d.tra(0, 3) : 50 * d.tra(4, 200));
  }
}

void tabelle(dado& d, int64_t lunghezza, std::string& t) {
  for (int i = d.tra(0, 3); i > 0; --i) {
    t += r({50 * d.tra(1, lunghezza / 50), 5 * d.tra(0, 40), 5 * d.tra(0, 40), 5 * d.tra(0, 40), d.tra(0, 3),
            5 * d.tra(0, 40), 5 * d.tra(0, 40), 5 * d.tra(0, 40), d.tra(0, 3)},
           "indicatori_v");
  }
  const char* testi[] = {"(Segn.Prot.)(Pievasca  )(lato Cors.)", "(Ponte)(fiume)(Brea )", "\"(Galleria, lunga)\""};
  for (int i = d.tra(0, 3); i > 0; --i) {
    t += "cartello_indicatore,  " + std::to_string(50 * d.tra(1, lunghezza / 50)) + ",   " + testi[d.tra(0, 2)] + "\r\n";
  }
}

std::string linea(dado& d, int64_t lunghezza) {
  const int64_t ultima_cella = (lunghezza + 7000 + 25) / 50;
  std::string t = "[generale]\r\n";
  t += r({lunghezza}, "lunghezza percorso");
  progressive(d, t);
  t += r({d.tra(0, 3)}, "sfondo uno") + r({d.tra(0, 3)}, "sfondo due") + r({d.tra(0, 3)}, "sfondo tre");
  t += r({50 * d.tra(0, 100), d.forse(20) ? 0 : 50 * d.tra(100, lunghezza / 50)},
         d.forse(50) ? "ripetizione segnali 9 codici" : "ripetizione segnali 4 codici");
  t += "[curve]\r\n";
  curve(d, lunghezza, t);
  if (d.forse(15)) curve_in_fondo(d, ultima_cella, t);
  t += "[pendenze]\r\n";
  pendenze(d, ultima_cella, t);
  t += "[montagne]\r\n";
  montagne(d, lunghezza, t);
  t += "[cartelli]\r\n";
  tabelle(d, lunghezza, t);
  return t + "[fine]\r\n";
}

void tratti(dado& d, int64_t lunghezza, const char* chiave, int64_t da, int64_t a, int64_t scala, std::string& t) {
  int64_t p = 0;
  while (p < lunghezza) {
    t += r({p, scala * d.tra(da, a)}, chiave);
    p += 50 * d.tra(1, 300);
  }
}

void stazioni(dado& d, int64_t lunghezza, std::string& t) {
  const int tipi[] = {2, 4, 5, 6, 7, 8, 12, 22, 28, 30};
  const char* nomi[] = {"Valmorana", "Borgo Tessera", "S. Maria al Lago", "Fornace-Brusco", "", "\"Bivio, Nord\""};
  int64_t fine_prima = -1000000;
  for (int64_t p = 50 * d.tra(0, 60); p + 800 < lunghezza; p += 50 * d.tra(20, 200)) {
    const int tipo = tipi[d.tra(0, 9)];
    const int64_t l = 100 * d.tra(1, 8);
    const int64_t inizio = (tipo >= 5 && tipo <= 8) ? p - l : p - l / 2;
    if (inizio - 350 < fine_prima) continue;
    const int64_t c = d.tra(0, 1);
    fine_prima = tipo == 5 || tipo == 6 ? p + 150 : tipo == 7 || tipo == 8 ? p + l : p + l / 2 + (c ? 50 : 0);
    if (tipo < 25 && d.forse(8)) {
      // A slowdown whose start or end the station's end marker then covers.
      const int64_t l = 50 * d.tra(1, 30);
      const int64_t inizio = d.forse(50) ? fine_prima - 100 : fine_prima - 100 - l;
      t += r({inizio, 10 * d.tra(3, 14), l, d.tra(0, 1), d.tra(0, 1), d.forse(70) ? 10 * d.tra(3, 14) : 0}, "rallentamento");
    } else if (tipo < 25 && d.forse(15)) {
      // A signal the station's end marker then covers: it keeps the signal's other values.
      t += r({fine_prima - 100, 2, d.tra(0, 6), d.tra(0, 6), d.tra(0, 1), d.tra(0, 1), d.tra(0, 2), d.tra(0, 3), d.tra(0, 1),
              d.tra(0, 1), d.forse(50) ? 125 : 0},
             "segnale");
    }
    t += "stazione,  " + std::to_string(p) + ", " + std::to_string(tipo) + ", " + std::to_string(l);
    for (int64_t v : {d.tra(0, 4), d.tra(0, 2), c, d.tra(0, 4), d.tra(0, 4), d.tra(0, 4), d.tra(0, 4), d.tra(0, 4),
                      d.tra(0, 4), d.tra(0, 135), d.tra(0, 23), d.tra(0, 59), d.tra(0, 59)}) {
      t += ", " + std::to_string(v);
    }
    t += ", " + std::string(nomi[d.tra(0, 5)]) + "\r\n";
  }
}

void rallentamenti(dado& d, int64_t lunghezza, std::string& t) {
  for (int i = d.tra(0, 2); i > 0; --i) {
    const int64_t p = d.forse(15) ? 1525 : 50 * d.tra(20, (lunghezza - 3000) / 50);
    t += r({p, 10 * d.tra(3, 14), 50 * d.tra(0, 60), d.tra(0, 1), d.tra(0, 1), d.forse(70) ? 10 * d.tra(3, 14) : 0},
           "rallentamento");
  }
}

void segnali(dado& d, int64_t lunghezza, std::string& t) {
  std::vector<int64_t> posizioni;
  for (int64_t p = 50 * d.tra(8, 60); p + 100 < lunghezza; p += d.forse(20) ? 100 : 50 * d.tra(2, 80)) {
    if (d.forse(5) && p + 300 < lunghezza) {
      // Two signals 100 m apart written downward: the nearer one's marks last.
      t += r({p + 100, 2, 4, 0, 0, 0, d.tra(0, 2), 1, 0, 0, 0}, "segnale");
      t += r({p, 2, 3, 1, 1, 0, d.tra(0, 2), 2, 1, 1, 0}, "segnale");
      p += 200;
    }
    posizioni.push_back(p);
    const int64_t sx = d.forse(85) ? 2 : d.tra(0, 3);
    const int64_t tempi[] = {0, 0, 50, 110, 125, 300};
    t += r({p, sx, d.tra(0, 6), d.tra(0, 6), d.tra(0, 1), d.tra(0, 1), d.tra(0, 2), d.tra(0, 3), d.tra(0, 1), d.tra(0, 1),
            tempi[d.tra(0, 5)]},
           "segnale");
  }
  for (int64_t p : posizioni) {
    if (d.forse(40)) t += r({p, d.forse(80) ? 270 : d.forse(50) ? 180 : d.tra(-5, 0)}, "abbattimento");
  }
}

std::string treno(dado& d, int64_t lunghezza) {
  std::string t = "[generale]\r\n";
  t += r({d.tra(1, 12)}, "numero vetture") + r({d.tra(50, 150)}, "percentuale massa frenata");
  t += r({d.tra(0, 255)}, "sabbia") + r({d.tra(0, 23), d.tra(0, 59), d.tra(0, 59)}, "orologio");
  t += "[aderenze]\r\n";
  tratti(d, lunghezza, "aderenza", 60, 99, 1, t);
  t += "[vel_limite]\r\n";
  tratti(d, lunghezza, "velocita", 6, 32, 5, t);
  t += "[stazioni]\r\n";
  stazioni(d, lunghezza, t);
  t += "[rallentamenti]\r\n";
  rallentamenti(d, lunghezza, t);
  t += "[segnali]\r\n";
  segnali(d, lunghezza, t);
  return t + "[fine]\r\n";
}

}  // namespace

scenario_casuale genera_scenario(uint32_t seme) {
  dado d{std::mt19937(seme)};
  const int64_t lunghezza = d.forse(10) ? d.tra(10000, 60000) : 50 * d.tra(200, 1200);
  scenario_casuale s;
  s.linea = linea(d, lunghezza);
  s.treno = treno(d, lunghezza);
  return s;
}
