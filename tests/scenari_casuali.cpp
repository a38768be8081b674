// The generator of random scenarios: lines of 10 to 60 km with kilometre
// references (ties and the all-zero case among them), curves of every class and
// side (some joined end to start, some overlapping), gradients (some off the
// grid, some out of order, some reaching the last cells), mountains as the
// format allows them (in order and out of it, touching, within 150 m of the row
// before, over earlier rows, running past the line's end or starting in the
// run-out, at and off the grid, every kind with and without markers, empty
// rows), boards and signboards (some on the cells where a mountain lays its
// markers, before or after its row); trains with stretches (some out of
// order), stations of every kind, signals close together, slowdowns with their
// numbered cells (lengths on and off the grid, some negative), abatements, and
// signals and abatements on marker cells. Many come out with a problem; the
// test keeps those that do not.
#include "scenari_casuali.h"

#include <algorithm>
#include <random>
#include <vector>

#include "line/montagne.h"
#include "model/arrotonda.h"

namespace {

// The draws are made one statement at a time, never two among the operands of
// one expression (each compiler picks their order): a seed gives the same texts
// whatever compiled the test.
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
  const int64_t classe = d.tra(1, 6);
  const char* verso = d.forse(50) ? "d" : "s";
  return std::string("curva") + verso + std::to_string(classe);
}

// Two curves from one start near the end of the line: the second turns only
// from where the first ends, past the last position a row may hold.
void curve_in_fondo(dado& d, int64_t ultima_cella, std::string& t) {
  const int64_t inizio = 50 * ultima_cella - 100 - d.tra(0, 40);
  const int64_t prima = d.tra(60, 80);
  t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(prima) + "\r\n";
  const int64_t seconda = prima + d.tra(1, 20);
  t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(seconda) + "\r\n";
}

void curve(dado& d, int64_t lunghezza, std::string& t) {
  int64_t cursore = d.tra(0, 3000);
  while (true) {
    const int64_t inizio = cursore;
    const int64_t n = d.tra(1, 1500);
    if (inizio + n > lunghezza) return;
    t += chiave_curva(d) + ",  " + std::to_string(inizio) + ",  " + std::to_string(n) + "\r\n";
    cursore = inizio + n + (d.forse(25) ? 0 : d.tra(1, 4000));
    if (d.forse(4)) cursore = std::max<int64_t>(0, inizio + n - d.tra(1, 300));  // the next curve begins inside this one
  }
}

void pendenze(dado& d, int64_t ultima_cella, std::string& t) {
  int64_t p = 0;
  while (p <= 50 * (ultima_cella - 2)) {
    t += r({p, d.tra(-30, 30)}, "pendenza");
    if (d.forse(3)) t += r({p, d.tra(-30, 30)}, "pendenza");  // two rows in one cell
    if (d.forse(3)) t += r({std::max<int64_t>(0, p - 50 * d.tra(1, 20)), d.tra(-30, 30)}, "pendenza");  // out of order
    p += d.forse(10) ? d.tra(1, 49) : 50 * d.tra(1, 120);
  }
  if (d.forse(20)) t += r({50 * (ultima_cella - 2), d.tra(-30, 30)}, "pendenza");
}

int64_t genere_montagna(dado& d) {
  const int64_t x = d.tra(1, 100);
  if (x <= 45) return d.tra(1, 10);
  if (x <= 93) return d.tra(11, 20);
  const int64_t rari[] = {0, 10, 21, 100, 265, 266, 300, -3};
  return rari[d.tra(0, 7)];
}

// Mountain rows as the format allows them: each starts after a gap, touching
// the row before, within 150 m of it, inside an earlier row, anywhere (out of
// order), near the line's end or in the run-out; at or off the grid; short,
// long, empty or backward, or running past the last cell.
std::vector<montagna_scritta> genera_montagne(dado& d, int64_t lunghezza, int64_t ultima_cella) {
  std::vector<montagna_scritta> m;
  const int64_t ultimo_inizio = 50 * ultima_cella - 100;
  const int64_t n = d.forse(15) ? 0 : d.tra(1, 30);
  int64_t cursore = 50 * d.tra(4, 40);
  for (int64_t i = 0; i < n; ++i) {
    if (!m.empty() && d.forse(6)) {
      m.push_back({0, 0, 1});  // an empty row: the next keeps its kind
      continue;
    }
    const int64_t fine_prima = m.empty() ? -1000 : m.back().fine;
    const int64_t modo = d.tra(1, 100);
    int64_t inizio = cursore;
    if (m.empty() || modo <= 30) {
      inizio = cursore;
    } else if (modo <= 40) {
      inizio = fine_prima;
    } else if (modo <= 50) {
      inizio = fine_prima + d.tra(1, 150);
    } else if (modo <= 65) {
      const montagna_scritta& x = m[static_cast<size_t>(d.tra(0, static_cast<int64_t>(m.size()) - 1))];
      inizio = d.tra(std::min(x.inizio, x.fine), std::max(x.inizio, x.fine));
    } else if (modo <= 75) {
      inizio = 50 * d.tra(0, lunghezza / 50);
    } else if (modo <= 88) {
      inizio = lunghezza - 50 * d.tra(0, 60);
    } else if (modo <= 97) {
      inizio = d.tra(lunghezza, ultimo_inizio);
    } else {
      inizio = -d.tra(1, 200);
    }
    if (d.forse(35)) {
      inizio += d.tra(1, 49);
    } else {
      inizio = 50 * arrotonda(static_cast<double>(inizio) / 50.0);
    }
    inizio = std::min(inizio, ultimo_inizio);
    const int64_t lungo = d.tra(1, 100);
    int64_t fine = inizio + (lungo <= 70 ? 50 * d.tra(1, 40) : lungo <= 80 ? 50 * d.tra(41, 200) : d.tra(-120, 49));
    if (lungo > 90) fine = 50 * (ultima_cella + d.tra(-5, 100));
    if (d.forse(35)) fine += d.tra(1, 49);
    m.push_back({inizio, fine, genere_montagna(d)});
    cursore = std::max(cursore, fine) + (d.forse(30) ? 50 * d.tra(0, 3) : 50 * d.tra(4, 200));
  }
  return m;
}

// The cells where a mountain row lays its markers, where they are still plain track.
std::vector<int64_t> celle_marcate(const montagna_scritta& m, int64_t ultima_cella) {
  std::vector<int64_t> celle;
  if (!con_marcatori(static_cast<int32_t>(m.tipo))) return celle;
  const int64_t ultima = std::min(ultima_cella_montagna(m.fine), ultima_cella - 2);
  for (int64_t c = primo_marcatore(prima_cella_montagna(m.inizio)); c <= ultima; c += passo_marcatori) {
    if (c >= 2) celle.push_back(c);
  }
  return celle;
}

const char* const testi_cartelli[] = {"(Segn.Prot.)(Pievasca  )(lato Cors.)", "(Ponte)(fiume)(Brea )", "\"(Galleria, lunga)\""};

// A board or a signboard standing in cell c.
std::string oggetto_linea(dado& d, int64_t c) {
  const int64_t p = 50 * (c - 1);
  if (d.forse(50)) return "cartello_indicatore,  " + std::to_string(p) + ",   " + testi_cartelli[d.tra(0, 2)] + "\r\n";
  return r({p, 5 * d.tra(0, 40), 5 * d.tra(0, 40), 5 * d.tra(0, 40), d.tra(0, 3), 5 * d.tra(0, 40), 5 * d.tra(0, 40),
            5 * d.tra(0, 40), d.tra(0, 3)},
           "indicatori_v");
}

// The rows, with a board or signboard on a marker cell before some of them
// (the marker then never stands there) and after others (it replaces it).
void montagne(dado& d, const std::vector<montagna_scritta>& m, int64_t ultima_cella, std::string& t) {
  std::string dopo;
  for (const montagna_scritta& x : m) {
    const std::vector<int64_t> celle = celle_marcate(x, ultima_cella);
    if (!celle.empty() && d.forse(15)) t += oggetto_linea(d, celle[static_cast<size_t>(d.tra(0, static_cast<int64_t>(celle.size()) - 1))]);
    t += r({x.inizio, x.fine, x.tipo}, "montagna");
    if (!celle.empty() && d.forse(15)) dopo += oggetto_linea(d, celle[static_cast<size_t>(d.tra(0, static_cast<int64_t>(celle.size()) - 1))]);
  }
  t += dopo;
}

void tabelle(dado& d, int64_t lunghezza, std::string& t) {
  for (int i = d.tra(0, 3); i > 0; --i) {
    t += r({50 * d.tra(1, lunghezza / 50) + (d.forse(10) ? d.tra(1, 49) : 0), 5 * d.tra(0, 40), 5 * d.tra(0, 40), 5 * d.tra(0, 40), d.tra(0, 3),
            5 * d.tra(0, 40), 5 * d.tra(0, 40), 5 * d.tra(0, 40), d.tra(0, 3)},
           "indicatori_v");
  }
  for (int i = d.tra(0, 3); i > 0; --i) {
    const char* testo = testi_cartelli[d.tra(0, 2)];
    t += "cartello_indicatore,  " + std::to_string(50 * d.tra(1, lunghezza / 50)) + ",   " + testo + "\r\n";
  }
}

std::string linea(dado& d, int64_t lunghezza, const std::vector<montagna_scritta>& m) {
  const int64_t ultima_cella = (lunghezza + 7000 + 25) / 50;
  std::string t = "[generale]\r\n";
  t += r({lunghezza}, "lunghezza percorso");
  progressive(d, t);
  const std::string sfondo_tre = r({d.tra(0, 3)}, "sfondo tre");
  const std::string sfondo_due = r({d.tra(0, 3)}, "sfondo due");
  t += r({d.tra(0, 3)}, "sfondo uno") + sfondo_due + sfondo_tre;
  const char* ripetizione = d.forse(50) ? "ripetizione segnali 9 codici" : "ripetizione segnali 4 codici";
  t += r({50 * d.tra(0, 100), d.forse(20) ? 0 : 50 * d.tra(100, lunghezza / 50)}, ripetizione);
  t += "[curve]\r\n";
  curve(d, lunghezza, t);
  if (d.forse(15)) curve_in_fondo(d, ultima_cella, t);
  t += "[pendenze]\r\n";
  pendenze(d, ultima_cella, t);
  t += "[montagne]\r\n";
  montagne(d, m, ultima_cella, t);
  t += "[cartelli]\r\n";
  tabelle(d, lunghezza, t);
  return t + "[fine]\r\n";
}

void tratti(dado& d, int64_t lunghezza, const char* chiave, int64_t da, int64_t a, int64_t scala, std::string& t) {
  int64_t p = 0;
  while (p < lunghezza) {
    t += r({p, scala * d.tra(da, a)}, chiave);
    if (d.forse(3)) t += r({p, scala * d.tra(da, a)}, chiave);  // two rows in one cell
    if (d.forse(3)) t += r({std::max<int64_t>(0, p - 50 * d.tra(1, 20)), scala * d.tra(da, a)}, chiave);  // out of order
    p += d.forse(5) ? d.tra(1, 49) : 50 * d.tra(1, 300);
  }
}

// A slowdown's length: mostly on the grid; some off it, some negative (the
// end cell then stands before the start cell, on it, or on its warning),
// counted in `negative`.
int64_t lunghezza_rallentamento(dado& d, int64_t massimo_celle, int& negative) {
  int64_t l = 50 * d.tra(0, massimo_celle);
  if (d.forse(15)) l += d.tra(1, 49);
  if (!d.forse(15)) return l;
  negative += 1;
  return -l - (l == 0 ? d.tra(1, 49) : 0);
}

void stazioni(dado& d, int64_t lunghezza, int& negative, std::string& t) {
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
      const int64_t l = lunghezza_rallentamento(d, 30, negative);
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

void rallentamenti(dado& d, int64_t lunghezza, int& negative, std::string& t) {
  for (int i = d.tra(0, 2); i > 0; --i) {
    const int64_t p = d.forse(15) ? 1525 : 50 * d.tra(20, (lunghezza - 3000) / 50);
    t += r({p, 10 * d.tra(3, 14), lunghezza_rallentamento(d, 60, negative), d.tra(0, 1), d.tra(0, 1),
            d.forse(70) ? 10 * d.tra(3, 14) : 0},
           "rallentamento");
  }
}

void segnali(dado& d, int64_t lunghezza, const std::vector<int64_t>& marcate, std::string& t) {
  std::vector<int64_t> posizioni;
  for (int64_t p = 50 * d.tra(8, 60); p + 100 < lunghezza; p += d.forse(20) ? 100 : 50 * d.tra(2, 80)) {
    if (d.forse(5) && p + 300 < lunghezza) {
      // Two signals 100 m apart written downward: the nearer one's marks last.
      t += r({p + 100, 2, 4, 0, 0, 0, d.tra(0, 2), 1, 0, 0, 0}, "segnale");
      t += r({p, 2, 3, 1, 1, 0, d.tra(0, 2), 2, 1, 1, 0}, "segnale");
      p += 200;
    }
    if (d.forse(5)) p += d.tra(1, 24);  // off the grid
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
  // Signals and abatements on cells where a mountain laid its markers.
  for (int i = marcate.empty() ? 0 : static_cast<int>(d.tra(0, 3)); i > 0; --i) {
    const int64_t c = marcate[static_cast<size_t>(d.tra(0, static_cast<int64_t>(marcate.size()) - 1))];
    if (d.forse(50)) {
      t += r({50 * (c - 1), 2, d.tra(0, 6), d.tra(0, 6), 0, 0, d.tra(0, 2), d.tra(0, 3), 0, 0, 0}, "segnale");
    } else {
      t += r({50 * c, d.forse(70) ? 270 : 0}, "abbattimento");
    }
  }
}

std::string treno(dado& d, int64_t lunghezza, const std::vector<int64_t>& marcate, int& negative) {
  std::string t = "[generale]\r\n";
  const std::string frenata = r({d.tra(50, 150)}, "percentuale massa frenata");
  t += r({d.tra(1, 12)}, "numero vetture") + frenata;
  const std::string orologio = r({d.tra(0, 23), d.tra(0, 59), d.tra(0, 59)}, "orologio");
  t += r({d.tra(0, 255)}, "sabbia") + orologio;
  t += "[aderenze]\r\n";
  tratti(d, lunghezza, "aderenza", 60, 99, 1, t);
  t += "[vel_limite]\r\n";
  tratti(d, lunghezza, "velocita", 6, 32, 5, t);
  t += "[stazioni]\r\n";
  stazioni(d, lunghezza, negative, t);
  t += "[rallentamenti]\r\n";
  rallentamenti(d, lunghezza, negative, t);
  t += "[segnali]\r\n";
  segnali(d, lunghezza, marcate, t);
  return t + "[fine]\r\n";
}

}  // namespace

scenario_casuale genera_scenario(uint32_t seme) {
  dado d{std::mt19937(seme)};
  const int64_t lunghezza = d.forse(10) ? d.tra(10000, 60000) : 50 * d.tra(200, 1200);
  const int64_t ultima_cella = (lunghezza + 7000 + 25) / 50;
  scenario_casuale s;
  s.lunghezza = lunghezza;
  s.montagne = genera_montagne(d, lunghezza, ultima_cella);
  std::vector<int64_t> marcate;
  for (const montagna_scritta& m : s.montagne) {
    for (int64_t c : celle_marcate(m, ultima_cella)) marcate.push_back(c);
  }
  s.linea = linea(d, lunghezza, s.montagne);
  s.treno = treno(d, lunghezza, marcate, s.rallentamenti_negativi);
  return s;
}
