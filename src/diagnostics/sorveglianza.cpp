// The watching loop: the descriptions' prints are taken every tenth of a
// second; a save, in place or by a rename, changes a print and starts a new
// compilation once the file has stood still for one look.
#include "diagnostics/sorveglianza.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/arresto.h"
#include "platform/piattaforma.h"
#include "platform/impronta_file.h"
#include "model/testo_uscita.h"

namespace {

constexpr auto intervallo = std::chrono::milliseconds(100);
// A save still being written changes the print from one look to the next: up
// to this many looks are waited for it to settle. A save caught half-written
// all the same is compiled again at its next change, and the compiled set is
// only ever replaced whole.
constexpr int attese_massime = 5;

std::vector<impronta_file> impronte(const std::vector<std::filesystem::path>& file) {
  std::vector<impronta_file> v;
  for (const auto& f : file) v.push_back(impronta(f));
  return v;
}

const char* esito(int stato) {
  switch (stato) {
    case 0: return "compiled";
    case 1: return "the scenario has a problem";
    default: return "file-system trouble";
  }
}

void compila(int numero, const std::function<int()>& compila_una_volta, bool json) {
  const int stato = compila_una_volta();
  if (!json) std::printf("scenario: compilation %d: %s (exit %d)\n", numero, esito(stato), stato);
  std::fflush(stdout);
  std::fflush(stderr);
}

// Waits until the prints change, or a stop is asked for; false on a stop.
bool attendi_salvataggio(const std::vector<std::filesystem::path>& file, std::vector<impronta_file>& viste) {
  while (!arresto_chiesto()) {
    std::this_thread::sleep_for(intervallo);
    std::vector<impronta_file> ora = impronte(file);
    if (ora == viste) continue;
    for (int k = 0; k < attese_massime && !arresto_chiesto(); ++k) {
      std::this_thread::sleep_for(intervallo);
      std::vector<impronta_file> dopo = impronte(file);
      if (dopo == ora) break;
      ora = std::move(dopo);
    }
    viste = std::move(ora);
    return !arresto_chiesto();
  }
  return false;
}

}  // namespace

int sorveglia(const std::vector<std::filesystem::path>& file, const std::function<int()>& compila_una_volta,
              bool json) {
  // Ctrl-C is how a watch ends: at any moment, even with a compilation under
  // way or a description that is a pipe nobody writes, it ends at once with
  // status 0, the compiled set whole.
  arresto_come_fine("scenario: stopped watching\n");
  std::string nomi;
  for (const auto& f : file) nomi += (nomi.empty() ? "" : " and ") + testo_da_percorso(f);
  stampa_riga(stderr, "scenario: watching " + nomi + " (Ctrl-C stops)");
  std::vector<impronta_file> viste = impronte(file);
  int numero = 1;
  compila(numero, compila_una_volta, json);
  while (attendi_salvataggio(file, viste)) compila(++numero, compila_una_volta, json);
  std::fprintf(stderr, "scenario: stopped watching\n");
  return 0;
}
