// Texts as the programs print them, so that nothing a name, a row or a file
// holds can drive the terminal or cut a message short: the compiled files'
// names and texts, held in Windows-1252, as quoted text for people and XML
// text, both in UTF-8; names and paths already in UTF-8 as messages and the
// JSON outputs carry them; and every message line the tool prints.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// "text" in UTF-8 with \" and \\ escaped; bytes that stand for no printable
// character (controls, the unused bytes of the code page) as \xNN.
std::string citazione_testo(std::string_view byte_1252);

// A UTF-8 text (a message, a name, a path) as the tool's JSON outputs carry
// it: each byte of a malformed sequence (a Windows-1252 byte a message quotes
// from a description) written as the message lines show it, \xNN, so that the
// text is UTF-8 and says what the terminal says; every character, control ones
// included, as it is, for the JSON writer to escape.
std::string utf8_con_byte_mostrati(std::string_view utf8);

// Text for an XML element or attribute, with & < > " ' escaped; characters
// that XML cannot hold become U+FFFD.
std::string testo_xml(std::string_view byte_1252);

// The same for a UTF-8 text (a name as typed on the command line); malformed
// sequences become U+FFFD.
std::string testo_xml_utf8(std::string_view utf8);

// A UTF-8 text (a name as typed or as a package holds it, a path) for a
// message: each byte of a control character or of a malformed sequence as
// \xNN, so that nothing reaches the terminal raw and a NUL cuts nothing
// short; every other character as it is.
std::string testo_stampabile(std::string_view utf8);

// The same within quotes, with \" and \\ escaped.
std::string citazione_utf8(std::string_view utf8);

// Number of characters the text shows (one per byte in this code page).
inline size_t caratteri(std::string_view byte_1252) { return byte_1252.size(); }

// Prints one line of a message, shown as testo_stampabile shows it, and its
// line end.
void stampa_riga(std::FILE* uscita, std::string_view riga);
