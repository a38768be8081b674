// Buffered writing and the replacement of a set of files as a whole.
#include "platform/scrittura_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/arresto.h"
#include "platform/piattaforma.h"

namespace {

template <typename T>
void scrivi_le(scrittore& s, T v) {
  unsigned char byte[sizeof(T)];
  std::memcpy(byte, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(byte[i], byte[sizeof(T) - 1 - i]);
  }
  scrivi_byte(s, byte, sizeof(T));
}

namespace fs = std::filesystem;

// Hands the rest of the bytes over, then flushes and closes the file; the
// first failure stays in `motivo_guasto`.
void chiudi(scrittore& s) {
  svuota(s);
  azzera_guasto();
  if (s.motivo_guasto.empty() && std::fflush(s.file) != 0) s.motivo_guasto = motivo_sistema();
  azzera_guasto();
  if (std::fclose(s.file) != 0 && s.motivo_guasto.empty()) s.motivo_guasto = motivo_sistema();
  s.file = nullptr;
}

// Removes the keepers from `da` on. Windows refuses to delete a read-only
// file, and a keeper, a second name of an earlier file, shares its
// attributes: one it refuses is made writable to be removed, and an earlier
// file that it still names (the set was not moved into place) gets its
// permissions back.
void rimuovi_custodi(std::span<const file_da_scrivere> insieme, const std::vector<fs::path>& custodi, size_t da) {
  for (size_t i = da; i < custodi.size(); ++i) {
    std::error_code e;
    if (fs::remove(custodi[i], e) || !e) continue;
    const fs::perms permessi = fs::symlink_status(custodi[i], e).permissions();
    const bool stesso = fs::equivalent(custodi[i], insieme[i].destinazione, e);
    fs::permissions(custodi[i], fs::perms::owner_write, fs::perm_options::add, e);
    if (fs::remove(custodi[i], e) && stesso) fs::permissions(insieme[i].destinazione, permessi, e);
  }
}

fs::path con_suffisso(const fs::path& destinazione, std::string_view suffisso) {
  fs::path t = destinazione;
  t += std::string(suffisso);
  return t;
}

void rimuovi(const std::vector<fs::path>& file) {
  for (const auto& f : file) {
    std::error_code ignorato;
    fs::remove(f, ignorato);
  }
}

errore_file guasto(const fs::path& file, std::string motivo) { return errore_file{file, std::move(motivo)}; }
errore_file guasto(const fs::path& file, const std::error_code& e) { return errore_file{file, motivo_sistema(e)}; }

// A name of our own beside a target (a temporary or a keeper) may hold what an
// interrupted run left there; it is cleared first, so that opening it never
// follows a link out of the folder. A directory there is not ours to remove.
std::optional<errore_file> libera_nome(const fs::path& nome) {
  std::error_code e;
  const fs::file_status stato = fs::symlink_status(nome, e);
  if (!fs::exists(stato)) return std::nullopt;
  if (fs::is_directory(stato)) return guasto(nome, motivo_errno(EISDIR));
  azzera_guasto();
  if (!fs::remove(nome, e) && e) return guasto(nome, e);
  return std::nullopt;
}

// Writes one file of a set through `s`, whose block the set's files share.
std::optional<errore_file> scrivi_temporaneo(const file_da_scrivere& f, const fs::path& temporaneo, scrittore& s) {
  azzera_guasto();
  std::FILE* file = apri_file(temporaneo, "wb");
  if (file == nullptr) return guasto(f.destinazione, motivo_sistema());
  s.file = file;
  s.percorso = temporaneo;
  s.usati = 0;
  s.motivo_guasto.clear();
  f.produci(s);
  chiudi(s);
  if (!s.motivo_guasto.empty()) return guasto(f.destinazione, s.motivo_guasto);
  if (f.eseguibile) {
    if (std::error_code e = rendi_eseguibile(temporaneo)) return guasto(f.destinazione, e);
  }
  return std::nullopt;
}

// Keeps each earlier target reachable under a second name (a hard link, or a
// copy where the file system has no links) until the new set stands.
std::optional<errore_file> conserva_precedenti(std::span<const file_da_scrivere> insieme,
                                               std::vector<fs::path>& custodi, std::vector<bool>& esisteva,
                                               std::vector<int>& segnati) {
  for (const file_da_scrivere& f : insieme) {
    std::error_code e;
    esisteva.push_back(fs::exists(fs::symlink_status(f.destinazione, e)));
    custodi.push_back(con_suffisso(f.destinazione, suffisso_custode));
    if (!esisteva.back()) continue;
    if (auto errore = libera_nome(custodi.back())) return errore;
    segnati.push_back(segna_temporaneo(custodi.back()));
    fs::create_hard_link(f.destinazione, custodi.back(), e);
    if (e) {
      e.clear();
      azzera_guasto();
      fs::copy(f.destinazione, custodi.back(), fs::copy_options::copy_symlinks, e);
    }
    if (e) return guasto(f.destinazione, e);
  }
  return std::nullopt;
}

// Moves the targets replaced so far back to their earlier state, after a move
// failed half-way. An earlier file that cannot be put back keeps its second
// name, so that it is never lost.
std::string ripristina(std::span<const file_da_scrivere> insieme, size_t quanti, const std::vector<fs::path>& custodi,
                       const std::vector<bool>& esisteva) {
  std::string non_ripristinati;
  for (size_t i = 0; i < quanti; ++i) {
    std::error_code e;
    if (esisteva[i]) {
      fs::rename(custodi[i], insieme[i].destinazione, e);
    } else {
      fs::remove(insieme[i].destinazione, e);
    }
    if (e && esisteva[i]) non_ripristinati += "; the earlier file is kept as " + custodi[i].string();
  }
  return non_ripristinati;
}

}  // namespace

void svuota(scrittore& s) {
  if (s.usati == 0) return;
  if (s.memoria != nullptr) {
    if (s.memoria->size() < s.scritti + s.usati) s.memoria->resize(s.scritti + s.usati);
    std::memcpy(s.memoria->data() + s.scritti, s.blocco.get(), s.usati);
    s.scritti += s.usati;
  } else if (s.motivo_guasto.empty()) {
    azzera_guasto();
    if (arresto_chiesto()) {
      s.motivo_guasto = "interrupted";
    } else if (std::fwrite(s.blocco.get(), 1, s.usati, s.file) != s.usati) {
      s.motivo_guasto = motivo_sistema();
    }
  }
  s.usati = 0;
}

unsigned char* spazio(scrittore& s, size_t quanti) {
  if (quanti > s.capienza - s.usati) {
    svuota(s);
    if (!s.blocco) {
      // Left uncleared: only the part that a file fills is ever touched.
      s.blocco.reset(static_cast<unsigned char*>(prendi_memoria(dimensione_blocco)));
      s.capienza = dimensione_blocco;
    }
  }
  return s.blocco.get() + s.usati;
}

bool apri_parte(scrittore& s, uint64_t inizio, scrittore& parte) {
  if (!s.motivo_guasto.empty()) return false;
  if (s.memoria != nullptr) {
    parte.memoria = s.memoria;
    parte.scritti = inizio;
    return true;
  }
  azzera_guasto();
  parte.file = apri_file(s.percorso, "r+b");
  if (parte.file == nullptr) {
    s.motivo_guasto = motivo_sistema();
    return false;
  }
  if (!sposta_a(parte.file, inizio)) {
    s.motivo_guasto = motivo_sistema();
    std::fclose(parte.file);
    parte.file = nullptr;
    return false;
  }
  parte.percorso = s.percorso;
  return true;
}

void chiudi_parte(scrittore& s, scrittore& parte) {
  if (parte.memoria != nullptr) {
    svuota(parte);
    return;
  }
  if (parte.file == nullptr) return;
  chiudi(parte);
  if (s.motivo_guasto.empty()) s.motivo_guasto = parte.motivo_guasto;
}

void scrivi_byte_lento(scrittore& s, const void* dati, size_t quanti) {
  const auto* p = static_cast<const unsigned char*>(dati);
  while (quanti > 0) {
    const size_t parte = std::min(quanti, dimensione_blocco);
    std::memcpy(spazio(s, parte), p, parte);
    avanza(s, parte);
    p += parte;
    quanti -= parte;
  }
}

void scrivi_i16(scrittore& s, int16_t v) { scrivi_le(s, v); }
void scrivi_i32(scrittore& s, int32_t v) { scrivi_le(s, v); }
void scrivi_f64(scrittore& s, double v) { scrivi_le(s, v); }

std::vector<unsigned char> scrivi_in_memoria(const std::function<void(scrittore&)>& produci) {
  std::vector<unsigned char> byte;
  scrittore s;
  s.memoria = &byte;
  produci(s);
  svuota(s);
  return byte;
}

std::optional<errore_file> sostituisci_file(std::span<const file_da_scrivere> insieme) {
  std::vector<int> segnati;  // the temporaries and keepers a stop must remove
  auto lascia = [&](std::optional<errore_file> esito) {
    for (int posto : segnati) togli_temporaneo(posto);
    concludi_se_arrestato();
    return esito;
  };
  // What an interrupted run left beside any of the targets goes first.
  std::vector<fs::path> temporanei;
  for (const file_da_scrivere& f : insieme) {
    std::error_code stato;
    if (fs::is_directory(f.destinazione, stato)) return lascia(guasto(f.destinazione, motivo_errno(EISDIR)));
    temporanei.push_back(con_suffisso(f.destinazione, suffisso_temporaneo));
    if (auto errore = libera_nome(temporanei.back())) return lascia(errore);
  }
  scrittore s;
  for (size_t i = 0; i < insieme.size(); ++i) {
    segnati.push_back(segna_temporaneo(temporanei[i]));
    if (auto errore = scrivi_temporaneo(insieme[i], temporanei[i], s)) {
      rimuovi(temporanei);
      return lascia(errore);
    }
  }

  std::vector<fs::path> custodi;
  std::vector<bool> esisteva;
  std::optional<errore_file> errore = conserva_precedenti(insieme, custodi, esisteva, segnati);
  // A stop that a writer has yet to see (on Windows, while the earlier files
  // were copied aside) leaves the earlier set: the moves do not begin.
  if (!errore && !insieme.empty() && arresto_chiesto()) errore = guasto(insieme.front().destinazione, "interrupted");
  if (errore) {
    rimuovi(temporanei);
    rimuovi_custodi(insieme, custodi, 0);
    return lascia(errore);
  }
  // From the first move to the last, a stop waits: the folder then holds the
  // whole new set, or the whole earlier one when a move failed.
  inizio_spostamenti();
  std::optional<errore_file> esito;
  for (size_t i = 0; i < insieme.size() && !esito; ++i) {
    std::error_code e;
    azzera_guasto();
    fs::rename(temporanei[i], insieme[i].destinazione, e);
    if (e) {
      esito = guasto(insieme[i].destinazione, e);
      esito->motivo += ripristina(insieme, i, custodi, esisteva);
      rimuovi(temporanei);
      // Those put back have left their second name already; those beyond the
      // failed move were never replaced.
      rimuovi_custodi(insieme, custodi, i);
    }
  }
  if (!esito) rimuovi_custodi(insieme, custodi, 0);
  for (int posto : segnati) togli_temporaneo(posto);
  segnati.clear();
  fine_spostamenti();
  return esito;
}

bool destinazione_speciale(const fs::path& destinazione) {
  std::error_code e;
  const fs::file_status stato = fs::status(destinazione, e);
  return fs::exists(stato) && !fs::is_regular_file(stato) && !fs::is_directory(stato);
}

std::optional<errore_file> scrivi_sul_posto(const fs::path& destinazione, const void* dati, size_t quanti) {
  azzera_guasto();
  std::FILE* file = apri_file(destinazione, "wb");
  if (file == nullptr) return guasto(destinazione, motivo_sistema());
  scrittore s;
  s.file = file;
  s.percorso = destinazione;
  scrivi_byte(s, dati, quanti);
  chiudi(s);
  if (!s.motivo_guasto.empty()) return guasto(destinazione, s.motivo_guasto);
  return std::nullopt;
}

std::optional<errore_file> sostituisci_file(const fs::path& destinazione, std::string_view byte, bool eseguibile) {
  if (destinazione_speciale(destinazione)) return scrivi_sul_posto(destinazione, byte.data(), byte.size());
  const file_da_scrivere f{destinazione, [&](scrittore& s) { scrivi_byte(s, byte.data(), byte.size()); }, eseguibile};
  return sostituisci_file(std::span<const file_da_scrivere>(&f, 1));
}
