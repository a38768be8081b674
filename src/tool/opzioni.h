// The command line of every command, read in one place: each command gives a
// table of its options, and the same rules and the same usage messages hold
// for all of them (`--opt VALUE` and `--opt=VALUE`, `-o VALUE`, `--` ending
// the options, `-` standing for standard input or output as an argument).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What an option's value names when the command writes there: the last
// component of that path passes the names check (model/nomi_scenario.h),
// with room for the temporary beside a file.
enum class uscita_opzione : uint8_t { nessuna, file, cartella };

// One option of a command. A flag has no `valore`; an option that takes a
// value says what it is ("a folder", "a number of metres") for the messages.
struct opzione {
  std::string_view nome;          // "--force"
  std::string_view breve = {};    // "-o", or empty
  std::string_view valore = {};   // empty: a flag
  bool ripetibile = false;        // may be given more than once (--doc FILE...)
  uscita_opzione uscita = uscita_opzione::nessuna;
  int quanti = 1;                 // how many values follow it (--descriptions LINE_FILE TRAIN_FILE)
};

// Options of every command that compiles descriptions, read alike by each.
inline constexpr opzione opzione_severa{"--strict"};
// The encoding of the descriptions read or written: windows-1252, as the
// simulator reads them (the default), or utf-8.
inline constexpr opzione opzione_codifica{"--encoding", {}, "an encoding (utf-8 or windows-1252)"};

// What the command line holds once read: the arguments in order, and each
// option given with its value (empty for a flag), by its long name; an option
// of two values is there twice, its values in order.
struct argomenti_letti {
  std::vector<std::string> posizionali;
  std::vector<std::pair<std::string, std::string>> opzioni;
};

// Reads the arguments after the command's name against its table. Empty when
// they fit it; otherwise the usage message (without the usage line).
std::optional<std::string> leggi_opzioni(std::span<const std::string> argomenti, std::span<const opzione> tabella,
                                         argomenti_letti& letti);

// Whether an option was given.
bool ha_opzione(const argomenti_letti& letti, std::string_view nome);

// The value of an option given once; `altrimenti` when it was not given.
std::string valore_opzione(const argomenti_letti& letti, std::string_view nome, std::string altrimenti = {});

// Every value of a repeatable option, in the order given.
std::vector<std::string> valori_opzione(const argomenti_letti& letti, std::string_view nome);

// Whether --encoding asks for UTF-8; empty when its value is one it takes,
// otherwise the usage message.
std::string leggi_codifica(const argomenti_letti& letti, bool& utf8);
