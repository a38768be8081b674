// The tool's JSON values: texts made UTF-8 for the library, values written
// and read.
#include "model/valori_json.h"

#include <charconv>

#include "model/testo_uscita.h"
#include "model/utf8.h"
#include "model/windows_1252.h"

namespace {

constexpr char32_t sostituto = 0xFFFD;

// The library never throws on a text it writes: every text comes through
// json_messaggio, json_1252 or json_utf8, UTF-8 already, and should one not,
// its bad bytes become U+FFFD rather than end the command (or a server) with
// an exception.
constexpr auto su_byte_guasti = valore_json::error_handler_t::replace;

void a_capo(elenco_json& e) {
  e.uscita->append(e.vuoto ? "\n" : ",\n");
  e.uscita->append(e.rientro, ' ');
  e.vuoto = false;
}

}  // namespace

valore_json json_messaggio(std::string_view utf8) { return utf8_con_byte_mostrati(utf8); }

valore_json json_1252(std::string_view byte_1252) {
  std::string s;
  s.reserve(byte_1252.size());
  for (char b : byte_1252) {
    const auto u = static_cast<unsigned char>(b);
    const char32_t c = carattere_1252(u);
    codifica_utf8(s, c == 0 ? u : c);
  }
  return s;
}

valore_json json_utf8(std::string_view utf8) {
  std::string s;
  s.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t inizio = i;
    char32_t c = 0;
    if (decodifica_utf8(utf8, i, c)) {
      s.append(utf8.substr(inizio, i - inizio));
    } else {
      codifica_utf8(s, sostituto);
      i += 1;
    }
  }
  return s;
}

valore_json json_decimali(double x, int decimali) {
  char testo[400];
  const auto scritto = std::to_chars(testo, testo + sizeof testo, x, std::chars_format::fixed, decimali);
  double letto = x;
  if (scritto.ec == std::errc{}) std::from_chars(testo, scritto.ptr, letto);
  return letto;
}

std::string json_in_riga(const valore_json& v) { return v.dump(-1, ' ', false, su_byte_guasti); }

elenco_json apri_elenco_json(std::string& uscita, const valore_json& testa, std::string_view nome, size_t rientro) {
  std::string membri = testa.is_object() ? json_in_riga(testa) : "{}";
  membri.pop_back();  // the closing brace: the list comes before it
  uscita += membri;
  if (membri.size() > 1) uscita += ',';
  uscita += json_in_riga(valore_json(nome));
  uscita += ":[";
  return {&uscita, rientro, true};
}

void voce_elenco_json(elenco_json& e, const valore_json& voce) {
  a_capo(e);
  e.uscita->append(json_in_riga(voce));
}

void voce_scritta_elenco_json(elenco_json& e, std::string_view voce) {
  a_capo(e);
  e.uscita->append(voce);
}

void chiudi_elenco_json(elenco_json& e) {
  if (!e.vuoto) {
    e.uscita->append("\n");
    e.uscita->append(e.rientro > 2 ? e.rientro - 2 : 0, ' ');
  }
  e.uscita->append("]}");
}

std::optional<valore_json> leggi_json(std::string_view testo) {
  bool troppo_profondo = false;
  const valore_json::parser_callback_t profondita = [&](int livello, valore_json::parse_event_t evento, valore_json&) {
    const bool apre = evento == valore_json::parse_event_t::object_start ||
                      evento == valore_json::parse_event_t::array_start;
    if (apre && static_cast<size_t>(livello) >= profondita_massima_json) troppo_profondo = true;
    return !troppo_profondo;
  };
  valore_json v = valore_json::parse(testo, profondita, false);
  if (v.is_discarded() || troppo_profondo) return std::nullopt;
  return v;
}
