// The tool's dispatcher: the command name, then the command's own arguments;
// the help of the tool and of each command is answered here for all of them.
#include "tool/strumento.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tool/aiuto.h"
#include "platform/arresto.h"
#include "platform/piattaforma.h"
#include "tool/comandi.h"
#include "tool/versione.h"

namespace {

using comando = int (*)(std::span<const std::string>);

struct voce_comando {
  const char* nome;
  comando esegui;
};

constexpr voce_comando comandi[] = {
    {"compile", comando_compile},
    {"sources", comando_sources},
    {"dump", comando_dump},
    {"plot", comando_plot},
    {"explain", comando_explain},
    {"new", comando_new},
    {"diff", comando_diff},
    {"pack", comando_pack},
    {"decompile", comando_decompile},
    {"view", comando_view},
    {"serve", comando_serve},
    {"lsp", comando_lsp},
    {"timetable", comando_timetable},
};

bool chiede_aiuto(const std::string& a) { return a == "--help" || a == "-h"; }

int mostra_aiuto(std::string_view nome) {
  std::fputs(std::string(testo_aiuto(nome)).c_str(), stdout);
  return 0;
}

int comando_help(std::span<const std::string> argomenti) {
  if (argomenti.empty()) return mostra_aiuto("");
  if (argomenti.size() > 1) return errore_uso("help", "help takes one command name");
  const std::string& nome = argomenti.front();
  if (testo_aiuto(nome).empty()) return errore_uso("", "unknown command '" + nome + "'");
  return mostra_aiuto(nome);
}

// What the tool printed must have reached standard output: a full disk or a
// closed file there is file-system trouble, never a quiet success. (A closed
// pipe ends the process before this, as it should: nobody reads any more.)
int uscita_verificata(int stato) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return stato;
  const int e = errno;
  std::fprintf(stderr, "scenario: standard output: %s\n", e != 0 ? std::strerror(e) : "write failed");
  return 2;
}

int esegui(std::span<const std::string> argomenti) {
  if (argomenti.empty()) return errore_uso("", "no command given");
  const std::string& nome = argomenti.front();
  std::span<const std::string> resto = argomenti.subspan(1);
  if (chiede_aiuto(nome)) return resto.empty() ? mostra_aiuto("") : comando_help(resto);
  if (nome == "--version") {
    if (!resto.empty()) return errore_uso("", "--version takes no arguments");
    std::printf("%s\n", testo_versione().c_str());
    return 0;
  }
  if (nome == "help") return comando_help(resto);
  for (const voce_comando& c : comandi) {
    if (nome != c.nome) continue;
    for (const std::string& a : resto) {
      if (a == "--") break;
      if (chiede_aiuto(a)) return mostra_aiuto(nome);
    }
    return c.esegui(resto);
  }
  if (!nome.empty() && nome.front() == '-') return errore_uso("", "unknown option '" + nome + "'");
  return errore_uso("", "unknown command '" + nome + "'");
}

}  // namespace

int esegui_strumento(int argc, char** argv) {
  ascolta_arresto();
  const std::vector<std::string> argomenti = argomenti_programma(argc, argv);
  errno = 0;
  // Every reader measures its input against what a compile can produce before
  // it takes memory; should the system still refuse memory, that is trouble
  // of the machine, said in one line, never an abort.
  try {
    return uscita_verificata(esegui(argomenti));
  } catch (const std::bad_alloc&) {
    std::fputs("scenario: out of memory\n", stderr);
    return 2;
  }
}
