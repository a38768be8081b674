// Help texts and usage lines of the authoring tool.
#include "tool/aiuto.h"

#include <cstdio>
#include <string>

namespace {

// One help entry per command: the name matched by lookup, the one-line usage shown after a usage
// error, and the full help text. Every view points into a string literal with static storage, so
// the views handed out by riga_uso and testo_aiuto never dangle.
struct voce_aiuto {
  // Matched exactly and case-sensitively against the name the caller passes, so "Dump" finds
  // nothing.
  std::string_view comando;
  // Kept on one line: adjacent literals with no "\n" between them join into a single line, so
  // errore_uso can print it under the message as one line.
  std::string_view uso;
  // Starts with the usage again, wrapped over several lines, then the description and the options;
  // each line ends in "\n", so it can be printed as it is.
  std::string_view testo;
};

// Fallback usage line: riga_uso returns it for an empty name or for any name with no entry in
// voci, and errore_uso then prints it under the message.
constexpr std::string_view uso_strumento = "usage: scenario COMMAND [ARGS...]   (scenario --help for the commands)";

// Whole help of the tool, returned by testo_aiuto only for an empty name. Its exit-status
// paragraph matches stato_uso being 2, which errore_uso returns.
constexpr std::string_view aiuto_strumento =
    "usage: scenario COMMAND [ARGS...]\n"
    "\n"
    "The scenario compiler for authors: compiles a line and a train description\n"
    "into the simulator's three files, decodes compiled files and draws them.\n"
    "\n"
    "Commands:\n"
    "  compile   compile a line and a train description into the compiled files\n"
    "  sources   write the embedded scenario's descriptions and documents\n"
    "  dump      decode compiled files, one record per line\n"
    "  plot      draw a compiled line's plan and profile as one SVG page\n"
    "  explain   explain a code or a row keyword of the descriptions\n"
    "  new       write a small starter scenario to edit\n"
    "  diff      what changed between two compilations, in the author's terms\n"
    "  pack      make an installer that carries a scenario of your own\n"
    "  decompile write the descriptions that compile back to compiled files\n"
    "  view      write a compiled scenario's page to explore in a browser\n"
    "  help      show the help of a command\n"
    "\n"
    "Run 'scenario help COMMAND' or 'scenario COMMAND --help' for a command's\n"
    "arguments and options.\n"
    "\n"
    "Options are written --opt VALUE or --opt=VALUE; -- ends them.\n"
    "'scenario --version' prints the version.\n"
    "\n"
    "Exit status: 0 done, 1 the scenario or a compiled file has a problem,\n"
    "2 usage or file-system trouble.\n";

// Table searched in order by voce, so for a repeated name only the first entry would ever be
// found. A name of comandi.h with no entry here gets the tool's usage line from riga_uso and empty
// help from testo_aiuto.
constexpr voce_aiuto voci[] = {
    {"compile",
     "usage: scenario compile LINE_FILE TRAIN_FILE [-o DIR] [--line-name N] [--train-name N] [--no-plan] "
     "[--force] [--json] [--quiet] [--verbose] [--keep-going] [--watch] [--plot FILE.svg] [--strict] "
     "[--encoding E]",
     "usage: scenario compile LINE_FILE TRAIN_FILE [-o DIR] [--line-name N] [--train-name N]\n"
     "                        [--no-plan] [--force] [--json] [--quiet] [--verbose]\n"
     "                        [--keep-going] [--watch] [--plot FILE.svg] [--strict]\n"
     "                        [--encoding E]\n"
     "\n"
     "Compiles a line description (NAME_linea.txt) and a train description\n"
     "(NAME_TRAIN-.txt) into the three files the simulator loads: the line plan\n"
     "NAME_linea.dat, the point table NAME_TRAIN.sim and the track cells\n"
     "NAME_TRAIN.dat. The description files are never changed.\n"
     "\n"
     "Problems are printed as FILE:LINE: error|warning: TEXT, with the offending\n"
     "line and a caret under the field. With a recorded problem nothing is\n"
     "written and the exit status is 1. The first 100 warnings are printed (or\n"
     "listed by --json, each with its kind), the rest only counted\n"
     "(\"warnings_not_listed\"). With --strict every warning counts as an error.\n"
     "\n"
     "Warnings also point at what is accepted but almost surely a mistake: a\n"
     "train without \"numero vetture\", \"sabbia\" or \"orologio\"; a speed that is\n"
     "not a multiple of 5 (it is stored rounded); a position off the 50 m grid\n"
     "(the message names the cell it lands in); two gradient, speed or adhesion\n"
     "rows in one cell; a section header that is not one of the usual ones.\n"
     "\n"
     "The compiler stops at the first problem of the descriptions. With\n"
     "--keep-going the tool leaves that problem's row out (in memory, never in\n"
     "the files) and compiles again, until no new problem appears, 100 are\n"
     "reported, or a problem has no row to leave out (codes 1, 2, 101, 102,\n"
     "1250, 1251, a file that ends inside a row). Problems are listed in the\n"
     "order they were met; a note says which were found after leaving rows out\n"
     "and which one a plain compile reports. The warnings of every row read in\n"
     "any of these compilations are printed, each once. Exit status and written\n"
     "files are those of the plain compile; --json lists them all under \"errors\".\n"
     "\n"
     "The compiled files replace earlier ones as a set: each is written to a\n"
     "temporary file beside it (FILE.nuovo~) and all are moved into place only\n"
     "when every one is complete. When writing fails (a folder that cannot be\n"
     "written, a full disk), one line names the file and the reason, the exit\n"
     "status is 2 and the earlier files stay exactly as they were.\n"
     "\n"
     "Options:\n"
     "  -o DIR             folder for the compiled files (default: the current folder);\n"
     "                     created, with its parents, when it does not exist\n"
     "  --line-name N      line name, instead of the one in LINE_FILE's name\n"
     "  --train-name N     train name, instead of the one in TRAIN_FILE's name\n"
     "  --no-plan          compile without the plan: no NAME_linea.dat\n"
     "  --force            write the compiled files even with a recorded problem\n"
     "                     (the exit status stays 1)\n"
     "  --json             print the result as one JSON object on stdout\n"
     "  --quiet            do not print warnings\n"
     "  --verbose          also list what the finishing pass added, cell by cell\n"
     "  --keep-going       report every problem of the descriptions in one run\n"
     "  --strict           count every warning as an error: exit status 1 and\n"
     "                     nothing written (--json says \"strict\": true and how\n"
     "                     many \"warnings_as_errors\")\n"
     "  --encoding E       the descriptions' encoding: windows-1252 (the default),\n"
     "                     the simulator's own, read byte for byte; or utf-8,\n"
     "                     converted to Windows-1252 before compiling (a leading\n"
     "                     byte-order mark dropped); a character Windows-1252\n"
     "                     lacks is error 25 at its row. Without it, a name or\n"
     "                     text written in UTF-8 is warned about with what the\n"
     "                     simulator will show\n"
     "  --plot FILE.svg    after compiling, draw the compiled scenario into\n"
     "                     FILE.svg, as 'scenario plot' does\n"
     "  --watch            compile, then compile again each time either\n"
     "                     description is saved (in place or by a rename), until\n"
     "                     Ctrl-C or SIGTERM; after each compilation a line\n"
     "                     \"scenario: compilation N: RESULT (exit S)\" on stdout\n"
     "                     (with --json, each compilation's object instead), with\n"
     "                     --plot the picture redrawn. Stopped, it exits with 0\n"
     "                     and leaves no temporary file behind.\n"},
    {"sources", "usage: scenario sources [DIR]",
     "usage: scenario sources [DIR]\n"
     "\n"
     "Writes the embedded scenario's line and train descriptions and its crew\n"
     "documents into DIR (default: the current folder), without compiling or\n"
     "deleting anything, so that authors can start from them and compile them\n"
     "with 'scenario compile'.\n"},
    {"dump", "usage: scenario dump FILE... [--json] [--all] [--every N]",
     "usage: scenario dump FILE... [--json] [--all] [--every N]\n"
     "\n"
     "Decodes compiled files into one record per line, with the field names of\n"
     "the compiler's records. The kind of each file comes from its name:\n"
     "  NAME_linea.dat      the line plan: a summary (metres, elements per tag,\n"
     "                      bounding box, drawn length, turn of the heading)\n"
     "  NAME_TRAIN.dat      the track cells, one cella_percorso per 50 m\n"
     "  NAME_TRAIN.sim      the point table, 87 punto slots\n"
     "\n"
     "By default only cells that carry an object, a mark or header values, and\n"
     "slots that hold something, are shown. Each cell also shows where it starts\n"
     "along the line, its line speed in km/h and its gradient, and the object it\n"
     "holds in the terms of the row that placed it: the row's position and its\n"
     "values unpacked (a signal's s1..d3, rapp, sx, dx, tempo; a slowdown's\n"
     "speed; a station end marker's station).\n"
     "\n"
     "Options:\n"
     "  --all              every record (for a plan: every metre)\n"
     "  --every N          plan: a sampled point every N metres\n"
     "  --json             one JSON object on stdout instead of text\n"
     "\n"
     "A file whose length does not fit its layout is reported with the byte\n"
     "offset where it stops fitting, and the exit status is 1.\n"},
    {"plot", "usage: scenario plot [-o FILE.svg] LINE_NAME TRAIN_NAME [DIR]",
     "usage: scenario plot [-o FILE.svg] LINE_NAME TRAIN_NAME [DIR]\n"
     "\n"
     "Draws a compiled scenario as one SVG page, from DIR/LINE_NAME_linea.dat,\n"
     "DIR/LINE_NAME_TRAIN_NAME.sim and DIR/LINE_NAME_TRAIN_NAME.dat (DIR: the\n"
     "current folder by default): the line's plan to scale with a scale bar, the\n"
     "stations named along it, the signals and slowdowns marked; under it the\n"
     "profile along the line of line speed and gradient, with the stations.\n"
     "\n"
     "Options:\n"
     "  -o FILE.svg        where to write the page (default:\n"
     "                     LINE_NAME_TRAIN_NAME.svg in the current folder;\n"
     "                     - for standard output)\n"},
    {"view",
     "usage: scenario view LINE_NAME TRAIN_NAME [DIR] [-o FILE.html] [--force] [--descriptions LINE_FILE TRAIN_FILE] "
     "[--encoding E]",
     "usage: scenario view LINE_NAME TRAIN_NAME [DIR] [-o FILE.html] [--force]\n"
     "                     [--descriptions LINE_FILE TRAIN_FILE] [--encoding E]\n"
     "\n"
     "Writes one self-contained HTML page of a compiled scenario (DIR/LINE_NAME_linea.dat,\n"
     "DIR/LINE_NAME_TRAIN_NAME.sim and DIR/LINE_NAME_TRAIN_NAME.dat; DIR: the\n"
     "current folder by default). Opened in a browser from disk, it needs no\n"
     "network and no other file: the plan to scale with pan and zoom (mouse\n"
     "wheel and drag, keys, touch) and a scale bar, +y up; under it the bands\n"
     "along the line of line speed, gradient, adhesion, scenery and objects;\n"
     "every station, signal, board, signboard, slowdown, abatement and kilometre\n"
     "reference where it stands. Hovering shows the cell there with its metre,\n"
     "its kilometre reading and every field as dump names them; the search box\n"
     "finds a station by any part of its name, whatever its case and accents.\n"
     "A scenario compiled without a plan gets the bands and the objects.\n"
     "\n"
     "When the descriptions are at hand (given, or DIR/LINE_NAME_linea.txt and\n"
     "DIR/LINE_NAME_TRAIN_NAME-.txt), clicking an object shows the row that placed\n"
     "it, as FILE:LINE and the row; the rows are linked only when the\n"
     "descriptions compile to the very files shown, and the page says when they\n"
     "are stale.\n"
     "\n"
     "Options:\n"
     "  -o FILE.html       where to write the page (default:\n"
     "                     LINE_NAME_TRAIN_NAME.html in the current folder;\n"
     "                     - for standard output)\n"
     "  --force            replace an existing FILE.html\n"
     "  --descriptions LINE_FILE TRAIN_FILE\n"
     "                     the descriptions that link objects to their rows\n"
     "  --encoding E       the descriptions' encoding, as compile takes it: with\n"
     "                     utf-8 they are converted before they are compiled\n"},
    {"explain", "usage: scenario explain CODE|KEYWORD [--json]",
     "usage: scenario explain CODE|KEYWORD [--json]\n"
     "\n"
     "Explains a code that compile reports (scenario explain 16) or a row keyword\n"
     "of the descriptions (scenario explain segnale): for a code, what triggers\n"
     "it, where the message points, what to change and a small example that\n"
     "records it; for a keyword, its fields in order with unit, range and width,\n"
     "what the row stores and in which cell, the order it depends on, the codes\n"
     "it can record and an example row. A keyword field as a description holds\n"
     "it (\"curvad1\", \"sfondo uno\") leads to the entries the reader would take\n"
     "it for. An unknown topic lists the topics (exit status 2).\n"
     "\n"
     "The same entries make docs/codes.md and the keyword reference of\n"
     "docs/descriptions.md.\n"
     "\n"
     "Options:\n"
     "  --json             one JSON object on stdout: {\"topic\", \"entries\": [...]}\n"},
    {"new", "usage: scenario new LINE_NAME TRAIN_NAME [DIR] [--force]",
     "usage: scenario new LINE_NAME TRAIN_NAME [DIR] [--force]\n"
     "\n"
     "Writes a small starter scenario into DIR (default: the current folder;\n"
     "created when missing): DIR/LINE_NAME_linea.txt, a line of 12 km with a\n"
     "curve and a gradient, and DIR/LINE_NAME_TRAIN_NAME-.txt, a train with its\n"
     "make-up, clock, speeds, adhesion, three stations, signals, a slowdown and\n"
     "two abatements. Every row follows a comment that names its fields. The\n"
     "files compile as they are (scenario compile) and are written whole, with\n"
     "CR LF line ends in Windows-1252, like every description.\n"
     "\n"
     "An existing file is never replaced (exit status 2, nothing written)\n"
     "unless --force is given.\n"
     "\n"
     "Options:\n"
     "  --force            replace existing files\n"},
    {"diff", "usage: scenario diff OLD NEW [--json]",
     "usage: scenario diff OLD NEW [--json]\n"
     "\n"
     "Shows what changed between two compilations, in the terms of the\n"
     "descriptions rather than bytes. OLD and NEW are two folders of compiled\n"
     "files (files with the same name are compared; a file in only one of them\n"
     "is a difference) or two compiled files of the same kind.\n"
     "  track cells    objects added, removed or changed, with the cell, the\n"
     "                 position of the row that puts the object there and its\n"
     "                 values unpacked (a signal's s1..d3, rapp, sx, dx, tempo;\n"
     "                 a slowdown's speed; a station end marker's station);\n"
     "                 marks; stretches of speed, gradient, adhesion and scenery\n"
     "                 that changed, merged into ranges of cells\n"
     "  point table    stations added, removed, moved or changed (name, time,\n"
     "                 kind, area...), signboard texts, header values\n"
     "  line plan      the metre where the two plans part and how far apart\n"
     "                 their last points stand\n"
     "A different number of cells or of metres is said first.\n"
     "\n"
     "Options:\n"
     "  --json             one JSON object on stdout instead of text\n"
     "\n"
     "Exit status: 0 identical, 1 different, 2 a file missing or not valid (with\n"
     "the byte offset where it stops fitting its layout) or a usage error.\n"},
    {"pack",
     "usage: scenario pack LINE_FILE TRAIN_FILE [--doc FILE]... -o OUTPUT [--installer PROGRAM] "
     "[--line-name N] [--train-name N] [--force] [--json] [--strict] [--encoding E]",
     "usage: scenario pack LINE_FILE TRAIN_FILE [--doc FILE]... -o OUTPUT [--installer PROGRAM]\n"
     "                     [--line-name N] [--train-name N] [--force] [--json] [--strict]\n"
     "                     [--encoding E]\n"
     "\n"
     "Writes OUTPUT, an installer for a scenario of your own: a copy of the\n"
     "installer program that carries the two names, the two descriptions and the\n"
     "documents. Started from the simulator's folder, it runs as the installer\n"
     "does: the waiting window, the descriptions written there, the documents,\n"
     "the compilation into the three compiled files, the descriptions deleted.\n"
     "Each document is installed as LINE_TRAIN_ followed by its file's name\n"
     "(--doc notes.txt gives LINE_TRAIN_notes.txt).\n"
     "\n"
     "The scenario is compiled first, as compile does (the names too): with a\n"
     "recorded problem it is printed as compile prints it, nothing is written\n"
     "and the exit status is 1. OUTPUT is written whole or not at all, and made\n"
     "executable. When the installer program is a Windows one, OUTPUT.exe is\n"
     "written (unless OUTPUT ends in .exe already).\n"
     "\n"
     "Options:\n"
     "  -o OUTPUT          the installer to write (required)\n"
     "  --doc FILE         a document to install with the scenario; repeatable\n"
     "  --installer PROGRAM\n"
     "                     the installer program to copy (default: valmorana\n"
     "                     beside this program, valmorana.exe on Windows); e.g.\n"
     "                     the Windows installer, to pack for Windows on Linux\n"
     "  --line-name N      line name, instead of the one in LINE_FILE's name\n"
     "  --train-name N     train name, instead of the one in TRAIN_FILE's name\n"
     "  --force            replace an existing OUTPUT\n"
     "  --json             print the compilation's result as compile --json does,\n"
     "                     OUTPUT under \"written\" once it is written\n"
     "  --strict           count every warning as an error: exit status 1 and\n"
     "                     nothing written\n"
     "  --encoding E       the descriptions' encoding, as compile takes it; with\n"
     "                     utf-8 the installer carries them converted to\n"
     "                     Windows-1252, the bytes that were compiled\n"},
    {"decompile",
     "usage: scenario decompile LINE_NAME TRAIN_NAME [DIR] [-o OUTDIR] [--force] [--json] [--encoding E]",
     "usage: scenario decompile LINE_NAME TRAIN_NAME [DIR] [-o OUTDIR] [--force] [--json]\n"
     "                          [--encoding E]\n"
     "\n"
     "Reads DIR/LINE_NAME_linea.dat (when present), DIR/LINE_NAME_TRAIN_NAME.sim\n"
     "and DIR/LINE_NAME_TRAIN_NAME.dat (DIR: the current folder by default) and\n"
     "writes the line description LINE_NAME_linea.txt and the train description\n"
     "LINE_NAME_TRAIN_NAME-.txt that compile back to them, both or neither.\n"
     "Without a plan file the line description has no curve rows; compile it\n"
     "with --no-plan.\n"
     "\n"
     "The descriptions follow the house layout. A row that had to leave it (off\n"
     "the 50 m grid, out of the usual order, repeated in one cell, an empty\n"
     "mountain row) comes after a comment line that says why; such rows may draw\n"
     "warnings when compiled.\n"
     "\n"
     "The written descriptions are then compiled in memory, under the names the\n"
     "files were compiled with, and compared with the files record by record.\n"
     "The first 20 differences are listed, the rest counted. Exit status 0 when\n"
     "the files come back identical, 1 when they differ or a file is not a\n"
     "compiled file (reported with its byte offset; then nothing is written),\n"
     "2 for usage or file-system trouble.\n"
     "\n"
     "Options:\n"
     "  -o OUTDIR          folder for the descriptions (default: the current folder)\n"
     "  --force            write over existing descriptions\n"
     "  --json             print the result as one JSON object on stdout\n"
     "  --encoding E       the descriptions' encoding: windows-1252 (the default),\n"
     "                     the compiled bytes as they are; or utf-8, for an\n"
     "                     editor that reads UTF-8 (compile them back with\n"
     "                     --encoding utf-8). A byte that stands for no character\n"
     "                     in Windows-1252 has no UTF-8 form: nothing is written\n"
     "                     and the exit status is 1\n"},
    {"help", "usage: scenario help [COMMAND]",
     "usage: scenario help [COMMAND]\n"
     "\n"
     "Shows the help of a command, or of the tool without one.\n"},
};

// Linear search of voci, which holds 11 entries, by exact name. It returns a pointer into the
// static table, valid for the whole run, or nullptr when nothing matches. No entry has an empty
// name, so an empty name also gives nullptr.
const voce_aiuto* voce(std::string_view comando) {
  // By reference, so the returned address is that of the table element and not of a copy.
  for (const voce_aiuto& v : voci) {
    // First match wins; string_view equality compares length and bytes, with no folding of case or
    // spaces.
    if (v.comando == comando) return &v;
  }
  // Callers read nullptr as an unknown command and pick a fallback: the tool's usage line, empty
  // help, or no command prefix in errore_uso.
  return nullptr;
}

}  // namespace

// Never empty: a known command gives its own line, anything else gives uso_strumento. For example,
// "dump" gives "usage: scenario dump FILE... [--json] [--all] [--every N]", and "frobnicate" or ""
// gives the tool's line.
std::string_view riga_uso(std::string_view comando) {
  // Lookup shared with testo_aiuto and errore_uso, so the three agree on which names are known.
  const voce_aiuto* v = voce(comando);
  // The fallback keeps a usage error for a mistyped command from printing a blank usage line.
  return v != nullptr ? v->uso : uso_strumento;
}

// Three cases, told apart only by the result: the tool's help for "", a command's text for a known
// name, and an empty view for anything else. The caller checks empty() to report an unknown
// command.
std::string_view testo_aiuto(std::string_view comando) {
  // Must come before the lookup. voce("") returns nullptr, so without this check an empty name
  // would get empty help instead of the tool's.
  if (comando.empty()) return aiuto_strumento;
  // Same exact-name lookup as riga_uso, so a command that has a usage line also has a help text,
  // since both live in one entry.
  const voce_aiuto* v = voce(comando);
  // Default-constructed view: size 0 and no data, which the caller must not print as C text; the
  // testo of a real entry is never empty.
  return v != nullptr ? v->testo : std::string_view{};
}

// Builds the whole report in one std::string and writes it with one fputs call, not one call per
// piece. The usage line is riga_uso's, so an unknown command still gets the tool's line. It always
// returns stato_uso, so a command can write "return errore_uso(...)" directly.
int errore_uso(std::string_view comando, std::string_view messaggio) {
  // Every usage error starts with the tool's name, as the serve and compile messages on stderr do.
  std::string testo = "scenario: ";
  // Adds the "COMMAND: " prefix only for a known command. An empty name skips the lookup, and an
  // unknown one is left out so the user's typo is not echoed as a command. Example: ("dump", "no
  // file given") gives "scenario: dump: no file given"; ("xyz", m) gives "scenario: m".
  if (!comando.empty() && voce(comando) != nullptr) testo += std::string(comando) + ": ";
  // The std::string conversions are needed because operator+ between std::string and
  // std::string_view does not exist before C++26. The message gets its own newline, then the usage
  // line and a final newline, so the report is exactly two lines when the message has no "\n".
  testo += std::string(messaggio) + "\n" + std::string(riga_uso(comando)) + "\n";
  // stderr keeps usage errors apart from stdout, which commands such as plot or view with "-o -"
  // may use for their output.
  std::fputs(testo.c_str(), stderr);
  // Always 2, the "usage or file-system trouble" status listed in the tool's help and in
  // comandi.h.
  return stato_uso;
}
