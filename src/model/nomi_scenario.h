// The one rule for names: the scenario's names, taken from the description
// file names or from options, the names of the documents a package carries,
// and every file name they compose, refused unless each names a file of the
// folder it is written in, one that every file system of the simulator's
// users (Windows' above all) can hold, and one that no other kind of file of
// a scenario could have.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errore_file.h"

// The longest file name the file systems hold: 255 characters on Windows and
// 255 bytes on Linux's.
inline constexpr size_t lunghezza_massima_file = 255;

// One file name (a name the programs compose, or the last component of an
// output path) as Windows takes it: refused when it holds a control character
// or a character Windows keeps for paths, ends in a dot or a blank (which
// Windows drops, so that "n.txt." and "n.txt" are one file), names a device
// (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, in any
// case and with any extension: "nul.x_Treno.dat" is the device NUL), or has
// no room for `suffisso` more bytes (the temporary the writer puts beside
// it). Nullopt when the name may be used; otherwise why not (a failure of no
// file: the reason names the name, as do all the refusals below).
std::optional<errore_file> nome_file_rifiutato(std::string_view nome, size_t suffisso);

// The line name alone, as `nomi_rifiutati` checks it with the files of the
// line alone (NAME_linea.txt, NAME_linea.dat): for a command that needs it
// before it can tell the train name.
std::optional<errore_file> nome_linea_rifiutato(const std::string& nome_linea);

// The scenario's two names: each printable ASCII, without the characters that
// paths give a meaning to, a train not named "linea", and every file name they
// compose (descriptions, compiled files, crew documents) passing the rule
// above with room for the longest temporary suffix. Nullopt when both may be
// used; otherwise the message, naming the name at fault.
std::optional<errore_file> nomi_rifiutati(const std::string& nome_linea, const std::string& nome_treno);

// A document a package carries, installed as LINE_TRAIN_NAME beside the
// scenario: its name as a scenario name, and its installed name by the rule
// above; refused too when the installed name ends, in any case, as a
// scenario's compiled files or descriptions do (".dat", ".sim", "-.txt",
// "_linea.txt"), since it would stand in for another scenario's file. The two
// names must have passed `nomi_rifiutati`.
std::optional<errore_file> documento_rifiutato(const std::string& nome_linea, const std::string& nome_treno,
                                               const std::string& nome);

// The path given for a command's output: only its last component is checked,
// by the rule above (with room for the temporary when it names a file, not a
// folder); "-" (standard output), "." and ".." pass.
std::optional<errore_file> nome_uscita_rifiutato(const std::string& percorso, bool file);

// The line name of NAME_linea.txt; empty when the file name has another shape.
std::string nome_linea_da_file(const std::string& file);

// The train name of LINE_TRAIN-.txt; empty when the file name has another shape.
std::string nome_treno_da_file(const std::string& file, const std::string& nome_linea);
