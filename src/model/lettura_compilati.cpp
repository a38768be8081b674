// Strict decoding of the compiled scenario files into workspace records.
#include "model/lettura_compilati.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/maiuscole_ascii.h"
#include "model/nomi_file.h"
#include "model/numero_le.h"
#include "platform/formato.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"

namespace {

// A reading position over the bytes of one file; every read checks that the
// field fits in what is left before it moves.
struct cursore {
  // `byte` spans the whole file and `pos` is the offset of the next unread byte; each prendi_
  // function moves `pos` only after rimasti shows the field fits, which keeps `pos` within the
  // span.
  std::span<const uint8_t> byte;
  size_t pos = 0;
};

size_t rimasti(const cursore& c) { return c.byte.size() - c.pos; }

// The little-endian number of N bytes at the cursor.
template <size_t N>
uint64_t le(const cursore& c) {
  // Reads with no bounds check of its own, so every caller first checks rimasti against N.
  return numero_le<N>(c.byte.data() + c.pos);
}

// On false, neither `v` nor the cursor has moved, so a caller can report the offset where the
// short field began.
bool prendi_u8(cursore& c, uint8_t& v) {
  if (rimasti(c) < 1) return false;
  v = c.byte[c.pos];
  c.pos += 1;
  return true;
}

bool prendi_u16(cursore& c, uint16_t& v) {
  if (rimasti(c) < 2) return false;
  v = static_cast<uint16_t>(le<2>(c));
  c.pos += 2;
  return true;
}

// Reinterprets the unsigned value as two's complement: the bytes fe ff give 0xfffe, which becomes
// -2.
bool prendi_i16(cursore& c, int16_t& v) {
  uint16_t u = 0;
  if (!prendi_u16(c, u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

// Goes through uint32_t so the four bytes keep their bit pattern: ff ff ff ff reads as -1.
bool prendi_i32(cursore& c, int32_t& v) {
  if (rimasti(c) < 4) return false;
  v = static_cast<int32_t>(static_cast<uint32_t>(le<4>(c)));
  c.pos += 4;
  return true;
}

// The eight bytes become the double's bits unchanged, so NaN and infinities get through here;
// controlla_piano refuses them later.
bool prendi_f64(cursore& c, double& v) {
  if (rimasti(c) < 8) return false;
  uint64_t bit = le<8>(c);
  std::memcpy(&v, &bit, sizeof v);
  c.pos += 8;
  return true;
}

// The fields of a slot in file order, so a slot cut short can name the field.
struct lettore_punto {
  // `c` is the caller's cursor and moves with each field; `guasto` keeps the first fault, after
  // which every later field is skipped, so the caller checks once per slot.
  cursore& c;
  int slot;
  std::optional<guasto_formato> guasto;

  // The reported offset is where the field began, not where reading stopped; `larghezza` is only
  // for the message.
  template <typename T>
  void campo(bool (*prendi)(cursore&, T&), T& v, const char* nome, size_t larghezza) {
    if (guasto) return;
    size_t inizio = c.pos;
    if (!prendi(c, v)) {
      guasto = guasto_formato{static_cast<int64_t>(inizio),
                              formato("slot %d cut short at `%s`: needs %zu bytes, %zu left", slot, nome,
                                    larghezza, rimasti(c))};
    }
  }

  // A name is a 2-byte count, then that many bytes: "Borgo" takes 05 00 and five bytes, 7 in all,
  // and a count of 0 gives an empty name.
  void nome(std::string& v) {
    if (guasto) return;
    size_t inizio = c.pos;
    uint16_t n = 0;
    if (!prendi_u16(c, n)) {
      guasto = guasto_formato{static_cast<int64_t>(inizio),
                              formato("slot %d cut short at the count of `nome`: needs 2 bytes, %zu left",
                                    slot, rimasti(c))};
      return;
    }
    // A count larger than what is left is its own fault, told apart from a count cut short; both
    // report the offset of the count.
    if (rimasti(c) < n) {
      guasto = guasto_formato{static_cast<int64_t>(inizio),
                              formato("slot %d: `nome` counts %u bytes, only %zu left in the file", slot,
                                    static_cast<unsigned>(n), rimasti(c))};
      return;
    }
    v.assign(reinterpret_cast<const char*>(c.byte.data() + c.pos), n);
    c.pos += n;
  }
};

// One element of a plan file: its tag, and its value (0 when empty); false
// when it does not fit its layout.
bool leggi_elemento(cursore& c, uint8_t& tag, double& v) {
  // An element takes 2 bytes when empty, 4 as an integer and 10 as a real.
  uint16_t t = 0;
  if (!prendi_u16(c, t)) return false;
  // The comparisons below use the full 16-bit `t`, so a tag whose high byte is not zero matches
  // none of the known tags.
  tag = static_cast<uint8_t>(t);
  if (t == tag_reale) return prendi_f64(c, v);
  // Set before the empty case returns, so an empty element reads as 0.
  v = 0;
  if (t == tag_vuoto) return true;
  int16_t intero = 0;
  // An unknown tag and an integer cut short both return false; guasto_elemento re-reads the bytes
  // to tell which.
  if (t != tag_intero || !prendi_i16(c, intero)) return false;
  v = intero;
  return true;
}

// Why the element that begins at `inizio` does not fit its layout.
guasto_formato guasto_elemento(std::span<const uint8_t> byte, size_t inizio, size_t elemento) {
  // Called only after leggi_elemento failed at `inizio`. The reading loop runs only while bytes
  // remain, so a tag that fails to read has exactly 1 byte.
  cursore c{byte, inizio};
  uint16_t t = 0;
  if (!prendi_u16(c, t)) {
    return {static_cast<int64_t>(inizio), formato("element %zu cut short: its 2-byte tag has 1 byte", elemento)};
  }
  if (t == tag_intero || t == tag_reale) {
    return {static_cast<int64_t>(inizio), formato("element %zu cut short: tag %u needs %d bytes, %zu left", elemento,
                                                  static_cast<unsigned>(t), t == tag_intero ? 2 : 8, rimasti(c))};
  }
  return {static_cast<int64_t>(inizio), formato("element %zu: unknown tag %u (a plan holds only 0, 2 and 5)",
                                                elemento, static_cast<unsigned>(t))};
}

// Where element `indice` of a plan file begins, walking the tags before it;
// the bytes are known to fit the layout.
size_t offset_elemento(std::span<const uint8_t> byte, size_t indice) {
  // The return of prendi_u16 is ignored because the first pass of decodifica_tracciato has already
  // checked the layout. After two integer elements, element 2 begins at offset 8.
  cursore c{byte};
  for (size_t e = 0; e < indice; ++e) {
    uint16_t t = 0;
    prendi_u16(c, t);
    c.pos += t == tag_reale ? 8 : t == tag_intero ? 2 : 0;
  }
  return c.pos;
}

// An unknown kind gets 0, so only an empty file of that kind passes oltre_il_massimo.
int64_t byte_massimi(tipo_compilato tipo) {
  switch (tipo) {
    case tipo_compilato::celle: return byte_massimi_celle;
    case tipo_compilato::punti: return byte_massimi_punti;
    case tipo_compilato::tracciato: return byte_massimi_tracciato;
    case tipo_compilato::sconosciuto: break;
  }
  return 0;
}

const char* nome_del_tipo(tipo_compilato tipo) {
  switch (tipo) {
    case tipo_compilato::celle: return "track cell file";
    case tipo_compilato::punti: return "point table";
    case tipo_compilato::tracciato: return "plan";
    case tipo_compilato::sconosciuto: break;
  }
  return "compiled file";
}

// A file longer than any compile makes of its kind, refused at the first byte
// beyond that length.
std::optional<guasto_formato> oltre_il_massimo(tipo_compilato tipo, uint64_t lunghezza) {
  // The offset is the limit itself, the first byte past the longest allowed file: cells may hold
  // 20141 × 15 = 302115 bytes, so a file of 302116 bytes is refused at offset 302115.
  const int64_t massimo = byte_massimi(tipo);
  if (lunghezza <= static_cast<uint64_t>(massimo)) return std::nullopt;
  return guasto_formato{massimo, formato("the file holds %llu bytes, more than any compiled %s (at most %lld bytes)",
                                         static_cast<unsigned long long>(lunghezza), nome_del_tipo(tipo),
                                         static_cast<long long>(massimo))};
}

}  // namespace

// The order matters: a name ending in _linea.dat also ends in .dat, so it has to be tested first.
tipo_compilato tipo_dal_nome(const std::filesystem::path& file) {
  std::string nome = testo_da_percorso(file.filename());
  if (finisce_senza_maiuscole(nome, "_linea.dat")) return tipo_compilato::tracciato;
  if (finisce_senza_maiuscole(nome, ".dat")) return tipo_compilato::celle;
  if (finisce_senza_maiuscole(nome, ".sim")) return tipo_compilato::punti;
  return tipo_compilato::sconosciuto;
}

std::optional<guasto_formato> decodifica_celle(std::span<const uint8_t> byte,
                                               std::vector<cella_percorso>& celle) {
  // Cleared first, so every refusal leaves `celle` empty.
  celle.clear();
  // Zero is a whole number of records, so an empty file needs its own check.
  if (byte.empty()) return guasto_formato{0, "no cells: the file is empty"};
  if (auto g = oltre_il_massimo(tipo_compilato::celle, byte.size())) return g;
  // 70381 bytes make 4692 whole cells with 1 byte left over, refused at offset 70380.
  size_t resto = byte.size() % byte_per_cella;
  if (resto != 0) {
    size_t intere = byte.size() / byte_per_cella;
    return guasto_formato{static_cast<int64_t>(intere * byte_per_cella),
                          formato("cell %zu cut short: %zu of %lld bytes (the file holds %zu bytes)", intere,
                                resto, static_cast<long long>(byte_per_cella), byte.size())};
  }
  celle.resize(byte.size() / byte_per_cella);
  cursore c{byte};
  // Fields are read in file order, four i16 and seven u8, making the 15 bytes of byte_per_cella;
  // the order must match the writer's.
  for (cella_percorso& k : celle) {
    // The length is a whole number of records, so no read below can fail.
    prendi_u8(c, k.tipo);
    prendi_i16(c, k.valore_1);
    prendi_i16(c, k.valore_2);
    prendi_i16(c, k.valore_3);
    prendi_i16(c, k.valore_4);
    prendi_u8(c, k.tempo);
    prendi_u8(c, k.marca);
    prendi_u8(c, k.montagna);
    prendi_u8(c, k.velocita);
    prendi_u8(c, k.pendenza);
    prendi_u8(c, k.aderenza);
  }
  return std::nullopt;
}

std::optional<guasto_formato> decodifica_punti(std::span<const uint8_t> byte,
                                               std::array<punto, numero_punti>& punti) {
  // Slots vary in length with their names, so the length cannot be checked up front; each slot is
  // reset, then read field by field, and slots after a failing one keep what they held before.
  cursore c{byte};
  for (int slot = 0; slot < numero_punti; ++slot) {
    punto& p = punti[static_cast<size_t>(slot)];
    p = punto{};
    // A fresh reader for each slot, so a fault names this slot and none before it.
    lettore_punto l{c, slot, std::nullopt};
    l.campo(prendi_u8, p.tipo, "tipo", 1);
    l.campo(prendi_i32, p.inizio, "inizio", 4);
    l.campo(prendi_i32, p.fine, "fine", 4);
    l.campo(prendi_i32, p.posizione, "posizione", 4);
    l.campo(prendi_u8, p.scelta_a, "scelta_a", 1);
    l.nome(p.nome);
    l.campo(prendi_i16, p.valore_a, "valore_a", 2);
    l.campo(prendi_i16, p.valore_b, "valore_b", 2);
    l.campo(prendi_i16, p.valore_c, "valore_c", 2);
    l.campo(prendi_i16, p.valore_d, "valore_d", 2);
    l.campo(prendi_i16, p.valore_e, "valore_e", 2);
    l.campo(prendi_u8, p.scelta_d, "scelta_d", 1);
    l.campo(prendi_u8, p.valore_f, "valore_f", 1);
    l.campo(prendi_u8, p.scelta_c, "scelta_c", 1);
    l.campo(prendi_u8, p.scelta_b, "scelta_b", 1);
    l.campo(prendi_i32, p.orario, "orario", 4);
    if (l.guasto) return l.guasto;
  }
  // Bytes past the last slot are refused at the offset of the first extra byte.
  if (rimasti(c) != 0) {
    return guasto_formato{static_cast<int64_t>(c.pos),
                          formato("%zu bytes after slot %d, the last of the %d slots", rimasti(c),
                                numero_punti - 1, numero_punti)};
  }
  return std::nullopt;
}

std::optional<guasto_formato> decodifica_tracciato(std::span<const uint8_t> byte, piano_per_metro& piano) {
  // First the layout, element by element, then the elements into their
  // components, the number of metres now known.
  if (auto g = oltre_il_massimo(tipo_compilato::tracciato, byte.size())) return g;
  // The first pass only counts and checks elements; `t` and `v` are thrown away.
  cursore c{byte};
  size_t elementi = 0;
  uint8_t t = 0;
  double v = 0;
  for (; rimasti(c) > 0; ++elementi) {
    const size_t inizio = c.pos;
    // Checked before the element is read, so at most 2 × metri_massimi_piano elements are
    // accepted.
    if (elementi == 2 * static_cast<size_t>(metri_massimi_piano)) {
      return guasto_formato{static_cast<int64_t>(inizio),
                            formato("more than %lld elements: no compiled plan has more than %lld metres",
                                    2 * static_cast<long long>(metri_massimi_piano),
                                    static_cast<long long>(metri_massimi_piano))};
    }
    if (!leggi_elemento(c, t, v)) return guasto_elemento(byte, inizio, elementi);
  }
  if (elementi == 0) return guasto_formato{0, "no elements: the file is empty"};
  // An odd count is reported at the end of the file, where the missing element would go.
  if (elementi % 2 != 0) {
    return guasto_formato{static_cast<int64_t>(byte.size()),
                          formato("%zu elements: the two components must hold the same number of metres",
                                elementi)};
  }
  // Component 0 holds every metre first, then component 1.
  const size_t metri = elementi / 2;
  // At least 2 elements are present here, so `metri` is at least 1 and ultimo_metro at least 0.
  piano.ultimo_metro = static_cast<int32_t>(metri - 1);
  // Second pass from the start; the layout is known to fit, so these reads cannot fail.
  c.pos = 0;
  for (size_t k = 0; k < 2; ++k) {
    piano.tag[k].resize(metri);
    piano.valore[k].resize(metri);
    for (size_t m = 0; m < metri; ++m) leggi_elemento(c, piano.tag[k][m], piano.valore[k][m]);
  }
  if (auto g = controlla_piano(piano)) {
    // Component 0 takes the first `metri` elements: with 10 metres, component 1 at metre 3 is
    // element 13. The offset then skips the 2-byte tag.
    size_t elemento = static_cast<size_t>(g->componente) * metri + static_cast<size_t>(g->metro);
    // The offset of the element's value, past its tag.
    return guasto_formato{static_cast<int64_t>(offset_elemento(byte, elemento) + 2), g->motivo};
  }
  return std::nullopt;
}

// Checks metre by metre and returns the first fault, in metre order and then x before y.
std::optional<guasto_piano> controlla_piano(const piano_per_metro& piano) {
  auto guasto = [&](int k, int32_t metro, const std::string& perche) {
    const double v = piano.valore[static_cast<size_t>(k)][static_cast<size_t>(metro)];
    return guasto_piano{k, metro,
                        formato("component %d, metre %ld: %s = %.17g %s", k, static_cast<long>(metro),
                                k == 0 ? "x" : "y", v, perche.c_str())};
  };
  // A metre has a point only when both coordinates are present.
  auto ha_punto = [&](size_t i) { return piano.tag[0][i] != tag_vuoto && piano.tag[1][i] != tag_vuoto; };
  for (int32_t m = 0; m <= piano.ultimo_metro; ++m) {
    const auto i = static_cast<size_t>(m);
    for (int k = 0; k < 2; ++k) {
      const auto ki = static_cast<size_t>(k);
      if (piano.tag[ki][i] != tag_vuoto && !std::isfinite(piano.valore[ki][i])) {
        return guasto(k, m, "is not a finite number");
      }
    }
    // The step is checked only between two whole points, and squared lengths are compared so the
    // square root is taken only for the message.
    if (m > 0 && ha_punto(i) && ha_punto(i - 1)) {
      const double dx = piano.valore[0][i] - piano.valore[0][i - 1];
      const double dy = piano.valore[1][i] - piano.valore[1][i - 1];
      if (dx * dx + dy * dy > passo_massimo_piano * passo_massimo_piano) {
        const double passo = std::hypot(dx, dy);
        // The fault is laid on the component that changed more, x on a tie: dx = 60 and dy = 90
        // give a step of 108.2 m, blamed on y.
        return guasto(std::fabs(dy) > std::fabs(dx) ? 1 : 0, m,
                      formato("is %.1f m from the point of metre %ld, farther than the %.0f m a step of a plan "
                              "can reach",
                              passo, static_cast<long>(m - 1), passo_massimo_piano));
      }
    }
    // A point whose neighbours are empty has no step to check; it still has
    // only so far to go from the start.
    const double portata = passo_massimo_piano * std::max(m, 1);
    // Each coordinate is bounded alone, not the distance; max(m, 1) gives metre 0 a reach of 100 m
    // rather than 0, and metre 5 gets 500 m.
    for (int k = 0; k < 2; ++k) {
      const auto ki = static_cast<size_t>(k);
      if (piano.tag[ki][i] != tag_vuoto && std::fabs(piano.valore[ki][i]) > portata) {
        return guasto(k, m, formato("lies farther from the start than %.0f m, the most a plan reaches by this "
                                    "metre", portata));
      }
    }
  }
  return std::nullopt;
}

// Empty only when every number is 0 and the name is empty; a single field such as orario = -1
// makes the slot count.
bool punto_vuoto(const punto& p) {
  return p.tipo == 0 && p.inizio == 0 && p.fine == 0 && p.posizione == 0 && p.scelta_a == 0 && p.nome.empty() &&
         p.valore_a == 0 && p.valore_b == 0 && p.valore_c == 0 && p.valore_d == 0 && p.valore_e == 0 &&
         p.scelta_d == 0 && p.valore_f == 0 && p.scelta_c == 0 && p.scelta_b == 0 && p.orario == 0;
}

// Counts upward from prima_stazione and stops at the first empty slot or at primo_cartello,
// whichever comes first.
int numero_stazioni(const std::array<punto, numero_punti>& punti) {
  int n = 0;
  const int primo = slot_punti::prima_stazione;
  while (primo + n < slot_punti::primo_cartello && !punto_vuoto(punti[static_cast<size_t>(primo + n)])) ++n;
  return n;
}

// Counts downward from primo_cartello and stops at the first empty slot; it also stops once the
// slot index reaches the station count, so neither run is counted twice while stations start at
// slot 1.
int numero_cartelli(const std::array<punto, numero_punti>& punti) {
  int n = 0;
  int stazioni = numero_stazioni(punti);
  const int primo = slot_punti::primo_cartello;
  while (primo - n > stazioni && !punto_vuoto(punti[static_cast<size_t>(primo - n)])) ++n;
  return n;
}

std::optional<errore_compilato> carica_compilato(const std::filesystem::path& file, tipo_compilato tipo,
                                                 std::vector<uint8_t>& byte) {
  // carica_file is given the limit for the kind, so a larger file is refused before its bytes are
  // kept.
  const lettura_intera letta = carica_file(file, byte, static_cast<uint64_t>(byte_massimi(tipo)));
  if (letta.errore) return errore_compilato{file, letta.errore, std::nullopt};
  if (letta.oltre_limite) {
    // The length read is past the limit, so oltre_il_massimo always returns a fault here.
    guasto_formato g = *oltre_il_massimo(tipo, letta.lunghezza);
    // A pipe is read no further than the first byte past the limit.
    if (!std::filesystem::is_regular_file(file)) {
      g.motivo = formato("the file goes on past %lld bytes, the most any compiled %s holds",
                         static_cast<long long>(byte_massimi(tipo)), nome_del_tipo(tipo));
    }
    return errore_compilato{file, std::nullopt, g};
  }
  return std::nullopt;
}

std::string descrivi(const errore_compilato& e) {
  // The system's reason comes first; a layout fault is described only when there is no system
  // error.
  if (e.errore_sistema) return descrivi(*e.errore_sistema);
  if (e.guasto) {
    return testo_da_percorso(e.file) + ": error at byte offset " + std::to_string(e.guasto->offset) + ": " +
           e.guasto->motivo;
  }
  return testo_da_percorso(e.file);
}

std::optional<errore_compilato> carica_scenario(const std::filesystem::path& cartella,
                                                const std::string& nome_linea,
                                                const std::string& nome_treno,
                                                scenario_compilato& scenario) {
  // `nomi` serves only to build the three file names from the line and train names.
  area_lavoro nomi;
  nomi.nome_linea = nome_linea;
  nomi.nome_treno = nome_treno;
  std::vector<uint8_t> byte;
  // Plan, then points, then cells: the first failure stops loading, so `scenario` holds only the
  // files decoded before it, and the one buffer `byte` is reused for each file.
  if (auto e = carica_decodificato(cartella / nome_file_tracciato(nomi), tipo_compilato::tracciato, decodifica_tracciato,
                                   scenario.tracciato, byte)) {
    return e;
  }
  if (auto e = carica_decodificato(cartella / nome_file_punti(nomi), tipo_compilato::punti, decodifica_punti, scenario.punti, byte)) {
    return e;
  }
  if (auto e = carica_decodificato(cartella / nome_file_celle(nomi), tipo_compilato::celle, decodifica_celle, scenario.percorso, byte)) {
    return e;
  }
  return std::nullopt;
}
