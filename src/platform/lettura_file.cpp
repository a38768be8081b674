// Reading a whole file, bounded.
#include "platform/lettura_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/piattaforma.h"

namespace {

namespace fs = std::filesystem;

struct chiudi_handle {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

errore_file guasto_di(const fs::path& file) { return errore_file{file, motivo_sistema()}; }

// A regular file is read in one piece into a buffer of its length; whatever
// follows (a file that grew) and any other kind of file block by block, up to
// one byte past the limit.
template <class Contenitore>
lettura_intera carica(const fs::path& file, Contenitore& byte, uint64_t limite) {
  lettura_intera r;
  byte.clear();
  azzera_guasto();
  std::unique_ptr<std::FILE, chiudi_handle> f(apri_file(file, "rb"));
  if (!f) {
    r.errore = guasto_di(file);
    return r;
  }
  std::error_code ignorato;
  if (fs::is_regular_file(file, ignorato)) {
    const uintmax_t lunghezza = fs::file_size(file, ignorato);
    if (!ignorato && lunghezza > limite) {
      r.oltre_limite = true;
      r.lunghezza = lunghezza;
      return r;
    }
    if (!ignorato && lunghezza > 0) {
      byte.resize(static_cast<size_t>(lunghezza));
      byte.resize(std::fread(byte.data(), 1, byte.size(), f.get()));
    }
  }
  unsigned char blocco[1 << 16];
  for (;;) {
    const uint64_t resto = limite + 1 - std::min<uint64_t>(byte.size(), limite + 1);
    if (resto == 0) break;
    const size_t letti = std::fread(blocco, 1, static_cast<size_t>(std::min<uint64_t>(sizeof blocco, resto)), f.get());
    if (letti == 0) break;
    byte.insert(byte.end(), blocco, blocco + letti);
  }
  if (std::ferror(f.get()) != 0) {
    r.errore = guasto_di(file);
    byte.clear();
    return r;
  }
  r.lunghezza = byte.size();
  if (byte.size() > limite) {
    r.oltre_limite = true;
    byte.clear();
    byte.shrink_to_fit();
  }
  return r;
}

}  // namespace

lettura_intera carica_file(const fs::path& file, std::vector<uint8_t>& byte, uint64_t limite) {
  return carica(file, byte, limite);
}

lettura_intera carica_file(const fs::path& file, std::string& byte, uint64_t limite) {
  return carica(file, byte, limite);
}
