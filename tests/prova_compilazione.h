// Test support: small description fixtures written into a temporary folder and
// compiled in process, and the real programs run in a temporary folder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/memorizza_percorso.h"
#include "model/area_lavoro.h"

// A fresh temporary folder, removed with its content when the object goes.
struct cartella_temporanea {
  std::filesystem::path percorso;
  cartella_temporanea();
  ~cartella_temporanea();
  cartella_temporanea(const cartella_temporanea&) = delete;
  cartella_temporanea& operator=(const cartella_temporanea&) = delete;
};

// Lines joined with CR LF, a CR LF after the last.
std::string righe(std::initializer_list<std::string> testo);

// Splits a file's bytes into its lines; false when a line lacks its CR LF or a
// lone CR or LF stands inside one.
bool dividi_righe(const std::string& byte, std::vector<std::string>& righe);

void scrivi_testo(const std::filesystem::path& file, const std::string& contenuto);
std::string leggi_byte(const std::filesystem::path& file);

// The general section of a line of the given length, with the references
// and backgrounds of the embedded line, closed by "[curve]".
std::string generale(int32_t lunghezza = 227550);

// A line description: the general section, then the given rows, then "[fine]".
std::string linea_con(std::initializer_list<std::string> righe_dopo, int32_t lunghezza = 227550);

// A train description: "[generale]", the given rows, "[fine]".
std::string treno_con(std::initializer_list<std::string> righe_treno);

// The least train description that compiles: the make-up, the clock and one
// speed row.
std::string treno_minimo();

struct compilato {
  cartella_temporanea cartella;
  area_lavoro a;
  int32_t intestazione = 0;
};

// Writes the two descriptions as Valmorana_linea.txt and Valmorana_Corsola-.txt,
// compiles them in process with argument j and leaves the workspace for checks.
void compila_testi(compilato& c, const std::string& linea, const std::string& treno, int32_t j = 1);

// Writes the two descriptions as compila_testi does and reads them with
// memorizza_dati alone: the workspace as the train half leaves it, before the
// finishing pass and the header stamps.
void leggi_testi(compilato& c, const std::string& linea, const std::string& treno);

// A station row: position, kind and length, then fields 4 to 17 as given.
std::string stazione(int32_t posizione, int tipo, int32_t lunghezza,
                     const std::string& resto = "0, 0, 0,  0, 0,  0,  0, 0, 0,  0,  0, 0, 0,  Fermata");

// Runs a program with arguments in a folder; returns its exit status and
// fills what it printed on standard output and standard error.
int esegui(const std::string& programma, const std::vector<std::string>& argomenti,
           const std::filesystem::path& cartella, std::string* uscita = nullptr, std::string* errori = nullptr);

// How a run of the authoring tool ended, and what it printed.
struct esito_strumento {
  int stato = -1;
  std::string uscita, errori;
};

// Runs the authoring tool with arguments in a folder.
esito_strumento lancia(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella);

// The authoring tool running in the background in a folder, its output going
// to two files; a test that fails before the program ends kills it here.
struct processo {
  pid_t pid = -1;
  std::filesystem::path uscita, errori;
  long memoria_massima_kb = 0;  // the most memory it held, once it has ended
  ~processo();
};

// Starts the tool with arguments in `cartella`; its standard output and error
// go to `catture`/out and `catture`/err.
void avvia(processo& p, const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
           const std::filesystem::path& catture);

// Waits for a text in a file the program writes, past the offset `dopo`; false
// when it never comes (the wait is bounded only so that a broken program
// cannot hang the suite).
bool attendi_testo(const std::filesystem::path& file, const std::string& testo, size_t dopo = 0);

// Waits for the program to end, at most `secondi`: its exit status (128 + the
// signal for a program a signal ended) and the most memory it held, or
// nullopt when it has not ended, in which case it is killed.
std::optional<int> attendi_fine(processo& p, double secondi);
