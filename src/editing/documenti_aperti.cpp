// Open documents, their edits, and the partner files on disk.
#include "editing/documenti_aperti.h"

#include <system_error>

#include "model/area_lavoro.h"
#include "model/utf8.h"
#include "model/windows_1252.h"
#include "platform/lettura_file.h"
#include "platform/piattaforma.h"
#include "reading/descrizioni.h"

namespace {

// Gives the value 0 to 15 of a hex digit in either case and -1 for any other byte, so callers test
// for -1 before using the value.
int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool lettera_unita(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

posizione_editor posizione_da_json(const json_lsp& p) {
  return {p.at("line").get<int64_t>(), p.at("character").get<int64_t>()};
}

}  // namespace

std::filesystem::path percorso_da_uri(const std::string& uri) {
  constexpr std::string_view schema = "file://";
  // Any URI that does not begin with the file scheme gives an empty path, and so does one with no
  // slash after it.
  if (uri.size() < schema.size() || uri.compare(0, schema.size(), schema) != 0) return {};
  std::string_view resto = std::string_view(uri).substr(schema.size());
  const size_t barra = resto.find('/');
  if (barra == std::string_view::npos) return {};
  resto.remove_prefix(barra);  // a host ("localhost") is passed over
  std::string percorso;
  for (size_t i = 0; i < resto.size(); ++i) {
    if (resto[i] == '%' && i + 2 < resto.size() && cifra_esadecimale(resto[i + 1]) >= 0 && cifra_esadecimale(resto[i + 2]) >= 0) {
      percorso.push_back(static_cast<char>(cifra_esadecimale(resto[i + 1]) * 16 + cifra_esadecimale(resto[i + 2])));
      i += 2;
    } else if (resto[i] == '?' || resto[i] == '#') {
      break;
    } else {
      percorso.push_back(resto[i]);
    }
  }
  // A decoded "%00" would put a NUL byte inside the path, so such a URI gives an empty path
  // instead.
  if (percorso.find('\0') != std::string::npos) return {};
  // "/C:/x" is the Windows path "C:/x".
  if (percorso.size() >= 3 && percorso[0] == '/' && lettera_unita(percorso[1]) && percorso[2] == ':') percorso.erase(0, 1);
  // Folds "." and ".." segments, so two spellings of one file compare equal as map keys.
  return percorso_da_testo(percorso).lexically_normal();
}

std::string uri_da_percorso(const std::filesystem::path& file) {
  std::string testo = testo_da_percorso(file);
  for (char& c : testo) {
    if (c == '\\') c = '/';
  }
  if (!testo.empty() && testo.front() != '/') testo.insert(testo.begin(), '/');
  std::string uri = "file://";
  constexpr char cifre[] = "0123456789ABCDEF";
  for (unsigned char c : testo) {
    const bool libero = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos;
    if (libero) {
      uri.push_back(static_cast<char>(c));
    } else {
      // The high nibble and then the low one, in upper-case hex: a space (0x20) becomes "%20".
      uri += {'%', cifre[c >> 4], cifre[c & 15]};
    }
  }
  return uri;
}

// A change without a range replaces the whole text. Otherwise both ends are turned into byte
// offsets on the current text's lines in the editor's column unit, and the text is touched only
// when both ends exist and the end is not before the start.
bool applica_modifica(std::string& testo, const json_lsp& cambiamento, unita_colonne u) {
  const std::string& nuovo = cambiamento.at("text").get_ref<const std::string&>();
  if (!cambiamento.contains("range")) {
    testo = nuovo;
    return true;
  }
  const json_lsp& intervallo = cambiamento.at("range");
  const righe_testo righe = dividi_in_righe(testo);
  const std::optional<size_t> da = offset_di(testo, righe, posizione_da_json(intervallo.at("start")), u);
  const std::optional<size_t> a = offset_di(testo, righe, posizione_da_json(intervallo.at("end")), u);
  if (!da || !a || *a < *da) return false;
  testo.replace(*da, *a - *da, nuovo);
  return true;
}

const file_su_disco& leggi_su_disco(std::map<std::filesystem::path, file_su_disco>& cache, const std::filesystem::path& file,
                                    uint64_t& contatore) {
  // `operator[]` creates an empty entry (generation 0) the first time a path is asked for.
  file_su_disco& f = cache[file];
  std::error_code e;
  const std::filesystem::file_status stato = std::filesystem::status(file, e);
  if (e || !std::filesystem::is_regular_file(stato)) {
    // A missing file gets a new generation only when it was present before or never seen, so
    // asking again about a file that is still missing keeps its generation.
    if (f.presente || f.generazione == 0) f = file_su_disco{{}, 0, false, {}, {}, ++contatore};
    return f;
  }
  const auto quando = std::filesystem::last_write_time(file, e);
  const uintmax_t lunghezza = std::filesystem::file_size(file, e);
  // The cached bytes are reused only when neither filesystem call failed and both the write time
  // and the length are unchanged.
  if (f.presente && !e && quando == f.quando && lunghezza == f.lunghezza) return f;
  file_su_disco nuovo;
  nuovo.quando = quando;
  nuovo.lunghezza = lunghezza;
  nuovo.generazione = ++contatore;
  const lettura_intera letta = carica_file(file, nuovo.byte, lunghezza_massima_descrizione);
  if (letta.errore) {
    nuovo.guasto = letta.errore->motivo;
  } else if (letta.oltre_limite) {
    // Shifting by 20 turns the byte limit into MiB.
    nuovo.guasto = "longer than " + std::to_string(lunghezza_massima_descrizione >> 20) + " MiB: no description is that long";
  }
  // A read that failed or went over the limit still takes a new generation, but counts as missing
  // and keeps no bytes; the reason is kept in `guasto`.
  nuovo.presente = nuovo.guasto.empty();
  if (!nuovo.presente) nuovo.byte.clear();
  f = std::move(nuovo);
  return f;
}

const vista_documento& vista_di(documento_aperto& d, const opzioni_lingua& o, unita_colonne u) {
  // The cached view is reused while the document's generation and the column unit are unchanged;
  // any edit that bumps the generation rebuilds it.
  if (d.vista && d.generazione_vista == d.generazione && d.vista->unita == u) return *d.vista;
  vista_documento v;
  v.uri = d.uri;
  v.file = d.file;
  v.genere = genere_di_file(d.file);
  v.testo = d.testo;
  v.righe = dividi_in_righe(v.testo);
  v.unita = u;
  std::vector<diagnosi> intoppi;
  v.compilato = testo_compilato(testo_sorgente{d.testo, true}, o, intoppi);
  // UTF-8 conversion drops a byte-order mark; the editor's line keeps it.
  if (o.utf8 && d.testo.starts_with("\xEF\xBB\xBF")) v.scarto_prima_riga = 1;
  // Rows and fields are parsed from the compiled bytes, the same text the compiler reads.
  v.struttura = analizza_righe(v.compilato, descrizione_di(v));
  d.vista = std::move(v);
  d.generazione_vista = d.generazione;
  return *d.vista;
}

// Unlike vista_di, this fills only the text and its line starts, with no compiled text or row
// structure.
vista_documento vista_di_file(const std::string& uri, const std::filesystem::path& file, const std::string& byte,
                              const opzioni_lingua& o, unita_colonne u) {
  vista_documento v;
  v.uri = uri;
  v.file = file;
  v.genere = genere_di_file(file);
  v.unita = u;
  if (o.utf8) {
    v.testo = byte.starts_with("\xEF\xBB\xBF") ? byte.substr(3) : byte;
  } else {
    // The bytes the code page leaves unused shown as the control character
    // of the same number, as editors decode them.
    for (unsigned char b : byte) {
      const char32_t c = carattere_1252(b);
      // carattere_1252 gives 0 for a byte the code page leaves unused, which then maps to the code
      // point of the same number (0x81 becomes U+0081). Byte 0 stays U+0000.
      codifica_utf8(v.testo, c != 0 || b == 0 ? c : static_cast<char32_t>(b));
    }
  }
  v.righe = dividi_in_righe(v.testo);
  return v;
}
