// One pass over a plan file's two components, metre by metre, into stretches.
#include "model/tratti_dal_piano.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "model/lettura_compilati.h"
#include "model/numero_le.h"
#include "platform/piattaforma.h"

namespace {

bool stessi_bit(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether curvature k steps (x, y) from `p`: the arithmetic of disegna_metri.
bool passo_con(double k, const passo_piano& p, double x, double y) {
  const double dx = p.x1 - p.x2;
  const double dy = p.y1 - p.y2;
  if (k == 0) return stessi_bit(p.x1 + dx, x) && stessi_bit(p.y1 + dy, y);
  const double pa = dx + k * dy;
  const double pb = dy - k * dx;
  return stessi_bit(p.x1 + pa, x) && stessi_bit(p.y1 + pb, y);
}

// The bounds controlla_piano sets on the point of metre m (m >= 2) after the
// point of `p`: finite, a step no longer than passo_massimo_piano, and no
// farther from the start than the metre allows.
bool nei_limiti(const passo_piano& p, double x, double y, int32_t m) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const double dx = x - p.x1;
  const double dy = y - p.y1;
  if (dx * dx + dy * dy > passo_massimo_piano * passo_massimo_piano) return false;
  const double portata = passo_massimo_piano * m;
  return std::fabs(x) <= portata && std::fabs(y) <= portata;
}

uint16_t tag_di(const uint8_t* e) { return static_cast<uint16_t>(numero_le<2>(e)); }
double reale_di(const uint8_t* e) { return std::bit_cast<double>(numero_le<8>(e + 2)); }

bool intero_uguale(const uint8_t* e, int16_t v) {
  if (tag_di(e) != tag_intero) return false;
  return e[2] == static_cast<uint8_t>(v & 0xff) && e[3] == static_cast<uint8_t>((v >> 8) & 0xff);
}

// One component of a plan file held in memory.
struct componente_in_memoria {
  const uint8_t* p;
  const uint8_t* fine;

  // The next n bytes, or nullptr when fewer are left.
  const uint8_t* guarda(size_t n) const { return static_cast<size_t>(fine - p) >= n ? p : nullptr; }
  void avanza(size_t n) { p += n; }
  bool finita() const { return p == fine; }
};

// One component of a plan file read through a handle of its own, a block at
// a time.
struct componente_da_file {
  std::FILE* f = nullptr;
  uint64_t da_leggere = 0;  // bytes of the component still in the file
  std::vector<uint8_t> blocco = std::vector<uint8_t>(size_t{1} << 16);
  size_t pos = 0;
  size_t fine = 0;
  int errore = 0;  // errno of a failed read

  const uint8_t* guarda(size_t n) {
    if (fine - pos < n) ricarica();
    return fine - pos >= n ? blocco.data() + pos : nullptr;
  }
  void avanza(size_t n) { pos += n; }
  bool finita() const { return pos == fine && da_leggere == 0; }

  // Keeps the bytes not yet taken and fills the rest of the block.
  void ricarica() {
    std::memmove(blocco.data(), blocco.data() + pos, fine - pos);
    fine -= pos;
    pos = 0;
    const size_t quanti = static_cast<size_t>(std::min<uint64_t>(blocco.size() - fine, da_leggere));
    errno = 0;
    const size_t letti = std::fread(blocco.data() + fine, 1, quanti, f);
    // A file cut short meanwhile just ends early, and so is out of form.
    if (letti < quanti && std::ferror(f) != 0) errore = errno != 0 ? errno : EIO;
    fine += letti;
    da_leggere = letti < quanti ? 0 : da_leggere - letti;
  }
};

// Both components side by side: metres 0 and 1, the drawn metres, the empty
// ones; nullopt at the first element out of that form.
template <class C>
std::optional<tracciato_piano> leggi_tratti(C& x, C& y) {
  for (int32_t m = 0; m < 2; ++m) {
    const uint8_t* ex = x.guarda(4);
    const uint8_t* ey = y.guarda(4);
    if (ex == nullptr || ey == nullptr || !intero_uguale(ex, 0) || !intero_uguale(ey, static_cast<int16_t>(m))) {
      return std::nullopt;
    }
    x.avanza(4);
    y.avanza(4);
  }
  tracciato_piano t;
  inizia_piano(t);
  passo_piano p = passo_iniziale(t);
  double k = 0;
  int32_t m = 2;
  for (;; ++m) {
    const uint8_t* ex = x.guarda(10);
    const uint8_t* ey = y.guarda(10);
    if (ex == nullptr || ey == nullptr || tag_di(ex) != tag_reale || tag_di(ey) != tag_reale) break;
    const double xm = reale_di(ex);
    const double ym = reale_di(ey);
    x.avanza(10);
    y.avanza(10);
    if (m == std::numeric_limits<int32_t>::max() || !nei_limiti(p, xm, ym, m)) return std::nullopt;
    if (!passo_con(k, p, xm, ym)) {
      const std::optional<double> nuova = curvatura_del_passo(p, xm, ym, k);
      if (!nuova) return std::nullopt;
      k = *nuova;
    }
    aggiungi_tratto(t, m, k);
    p = passo_piano{xm, ym, p.x1, p.y1};
  }
  for (;; ++m) {
    const uint8_t* ex = x.guarda(2);
    const uint8_t* ey = y.guarda(2);
    if (ex == nullptr || ey == nullptr || tag_di(ex) != tag_vuoto || tag_di(ey) != tag_vuoto) break;
    if (m == std::numeric_limits<int32_t>::max()) return std::nullopt;
    x.avanza(2);
    y.avanza(2);
  }
  if (!x.finita() || !y.finita()) return std::nullopt;
  t.ultimo_metro = m - 1;
  return t;
}

// Closes a handle when it goes.
struct handle_chiuso {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using handle = std::unique_ptr<std::FILE, handle_chiuso>;

}  // namespace

std::optional<double> curvatura_del_passo(const passo_piano& p, double x, double y, double prima) {
  if (passo_con(prima, p, x, y)) return prima;
  if (passo_con(0, p, x, y)) return 0.0;
  for (double c : curvature_classi) {
    if (passo_con(c, p, x, y)) return c;
    if (passo_con(-c, p, x, y)) return -c;
  }
  return std::nullopt;
}

std::optional<tracciato_piano> tratti_del_piano(std::span<const uint8_t> byte) {
  if (byte.size() % 2 != 0) return std::nullopt;
  const uint8_t* inizio = byte.data();
  const size_t meta = byte.size() / 2;
  componente_in_memoria x{inizio, inizio + meta};
  componente_in_memoria y{inizio + meta, inizio + byte.size()};
  return leggi_tratti(x, y);
}

tratti_dal_file tratti_del_file_piano(const std::filesystem::path& file) {
  tratti_dal_file r;
  std::error_code ignorato;
  // Anything but a plain file (a pipe, a device) cannot be read twice over:
  // the caller reads it whole instead.
  if (!std::filesystem::is_regular_file(file, ignorato)) return r;
  auto apri = [&]() {
    errno = 0;
    handle f(apri_file(file, "rb"));
    if (!f) r.errore = errore_file{file, std::strerror(errno != 0 ? errno : EIO)};
    return f;
  };
  handle fx = apri();
  if (!fx) return r;
  handle fy = apri();
  if (!fy) return r;
  if (std::fseek(fy.get(), 0, SEEK_END) != 0) return r;
  const long lunghezza = std::ftell(fy.get());
  // A file longer than any compiled plan is left to the whole reading, which
  // refuses it by its length alone.
  if (lunghezza < 0 || lunghezza % 2 != 0 || lunghezza > byte_massimi_tracciato) return r;
  const long meta = lunghezza / 2;
  if (std::fseek(fy.get(), meta, SEEK_SET) != 0) return r;
  componente_da_file x{fx.get(), static_cast<uint64_t>(meta)};
  componente_da_file y{fy.get(), static_cast<uint64_t>(meta)};
  std::optional<tracciato_piano> t = leggi_tratti(x, y);
  if (x.errore != 0 || y.errore != 0) {
    r.errore = errore_file{file, std::strerror(x.errore != 0 ? x.errore : y.errore)};
    return r;
  }
  r.tratti = std::move(t);
  return r;
}
