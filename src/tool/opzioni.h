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

#include "platform/errore_file.h"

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

// The options that several commands take, declared once here and read by
// these names; each command's table lists those it takes, and its help says
// what they do there.
inline constexpr opzione opzione_forza{"--force"};
inline constexpr opzione opzione_json{"--json"};
// The folder a command writes its files into (compile, decompile, serve).
inline constexpr opzione opzione_cartella_uscita{"--output", "-o", "a folder", false, uscita_opzione::cartella};
// The one file a command writes, a page (plot, view).
inline constexpr opzione opzione_file_uscita{"--output", "-o", "a file name", false, uscita_opzione::file};
// How compile, pack and serve name the scenario and compile it, and what
// they tell of the outcome (tool/lettura_richiesta.h reads them).
inline constexpr opzione opzione_nome_linea{"--line-name", {}, "a name"};
inline constexpr opzione opzione_nome_treno{"--train-name", {}, "a name"};
inline constexpr opzione opzione_senza_piano{"--no-plan"};
inline constexpr opzione opzione_silenziosa{"--quiet"};
inline constexpr opzione opzione_dettagli{"--verbose"};
inline constexpr opzione opzione_continua{"--keep-going"};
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

// Reads the arguments after the command's name against its table. Nullopt
// when they fit it; otherwise the usage message (without the usage line).
std::optional<errore_file> leggi_opzioni(std::span<const std::string> argomenti, std::span<const opzione> tabella,
                                         argomenti_letti& letti);

// A command line refused: a failure of no file, its usage message.
errore_file uso_rifiutato(std::string messaggio);

// Whether an option was given.
bool ha_opzione(const argomenti_letti& letti, std::string_view nome);

// The value of an option given once; `altrimenti` when it was not given.
std::string valore_opzione(const argomenti_letti& letti, std::string_view nome, std::string altrimenti = {});

// Every value of a repeatable option, in the order given.
std::vector<std::string> valori_opzione(const argomenti_letti& letti, std::string_view nome);

// Whether --encoding asks for UTF-8; nullopt when its value is one it takes,
// otherwise the usage message.
std::optional<errore_file> leggi_codifica(const argomenti_letti& letti, bool& utf8);
