// The tool's JSON, written and read by one library (nlohmann's, its ordered
// form, so that members keep the order the code sets them in): the texts made
// valid UTF-8 before they reach it, each kind of text its own way; a value
// written on one line; an object too large to hold whole written a piece at a
// time, its list one element a line; and a text read back into a value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using valore_json = nlohmann::ordered_json;

// A message, a name or a path as typed (UTF-8): a byte of a malformed sequence
// (a Windows-1252 byte a message quotes from a description) is written \xNN,
// as the message lines show it (utf8_con_byte_mostrati).
valore_json json_messaggio(std::string_view utf8);

// A name or a text of the compiled files, or a row of a description
// (Windows-1252): each byte its character; the five bytes the code page leaves
// unused keep their value as the code point (U+0081 ...), so nothing is lost.
valore_json json_1252(std::string_view byte_1252);

// A name as typed, or a note, for the page: a malformed sequence becomes U+FFFD.
valore_json json_utf8(std::string_view utf8);

// The number `x` as written with `decimali` decimals: the double nearest that
// decimal text, which the library writes in the fewest digits that read back
// as it (0.08, not 0.08000000000000000167).
valore_json json_decimali(double x, int decimali);

// The value on one line, as briefly as JSON allows, without a line end.
std::string json_in_riga(const valore_json& v);

// An object written a piece at a time: the members of the object `testa` as
// the library writes them, then a last member `nome`, a list whose elements
// stand one a line, each after `rientro` blanks, and the list's end two blanks
// less in. For outputs whose lists are too long to hold as one value (dump's
// records) and for those read by eye line by line.
struct elenco_json {
  std::string* uscita = nullptr;
  size_t rientro = 0;
  bool vuoto = true;
};
elenco_json apri_elenco_json(std::string& uscita, const valore_json& testa, std::string_view nome,
                             size_t rientro = 2);
void voce_elenco_json(elenco_json& e, const valore_json& voce);
// An element already written: an object that apri_elenco_json wrote in turn.
void voce_scritta_elenco_json(elenco_json& e, std::string_view voce);
void chiudi_elenco_json(elenco_json& e);

// How deep a text read by leggi_json may nest its arrays and objects.
inline constexpr size_t profondita_massima_json = 256;

// A JSON text read as one value: nothing when it is not one well-formed value
// in UTF-8 with nothing after it, or nests deeper than profondita_massima_json.
std::optional<valore_json> leggi_json(std::string_view testo);
