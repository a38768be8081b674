// Decodes the three compiled scenario files (track cells, point table, line
// plan) back into workspace records. Strict: every byte must belong to a record
// and no field may run past the end, so a damaged file is refused with the
// offset of the first byte that does not fit its layout.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/area_lavoro.h"
#include "platform/errore_file.h"

// Bytes of one track cell record.
constexpr int64_t byte_per_cella = 15;
// Bytes of a point-table slot without the bytes of its name.
constexpr int64_t byte_per_punto_senza_nome = 34;

// The most that a compile can produce, against which every reader measures a
// file before it takes memory for it: a line of at most 1,000,000 m and its
// 7000 m of run-out give a plan of at most 1,007,001 metres, each element at
// most 10 bytes, and at most 20,141 track cells; the point table has its 87
// slots, each name at most 65535 bytes.
constexpr int64_t metri_massimi_piano = 1007001;
constexpr int64_t celle_massime = 20141;
constexpr int64_t byte_massimi_tracciato = 2 * metri_massimi_piano * 10;
constexpr int64_t byte_massimi_celle = celle_massime * byte_per_cella;
constexpr int64_t byte_massimi_punti = numero_punti * (byte_per_punto_senza_nome + 65535);

// Where and why a file stops fitting its layout.
struct guasto_formato {
  int64_t offset = 0;
  std::string motivo;
};

// Which compiled file a name stands for, as the writers name them:
// NAME_linea.dat the plan, any other .dat the track cells, .sim the point table.
enum class tipo_compilato { sconosciuto, celle, punti, tracciato };
tipo_compilato tipo_dal_nome(const std::filesystem::path& file);

std::optional<guasto_formato> decodifica_celle(std::span<const uint8_t> byte,
                                               std::vector<cella_percorso>& celle);
std::optional<guasto_formato> decodifica_punti(std::span<const uint8_t> byte,
                                               std::array<punto, numero_punti>& punti);
// Fills every element with its tag; integers are held exactly in `valore`.
// A plan that holds a point no compiled plan can hold (controlla_piano) is
// refused like one that does not fit its layout.
std::optional<guasto_formato> decodifica_tracciato(std::span<const uint8_t> byte, piano_per_metro& piano);

// The longest step, in metres, from the point of one metre to the next that a
// compiled plan can hold. Every plan starts with the step of 1 m from metre 0
// to metre 1; a straight step keeps the step's length and a turned one
// lengthens it by the square root of 1 + k^2, k being at most 0.003 radians a
// metre, and curves are drawn no further than metre 1000000: at most
// (1 + 0.003^2)^(1000000 / 2), about 90.0 m. The rounding of the doubles adds
// far less than a metre. So no point of metre m lies farther than
// passo_massimo_piano * m metres from the start either.
inline constexpr double passo_massimo_piano = 100;

// Where a decoded plan holds what no compiled plan can: a coordinate that is
// not a finite number, a step from the metre before longer than
// passo_massimo_piano, or a point farther from the start than its metre allows.
struct guasto_piano {
  int componente = 0;  // 0 = x, 1 = y
  int32_t metro = 0;
  std::string motivo;  // names the component, the metre and the value
};
std::optional<guasto_piano> controlla_piano(const piano_per_metro& piano);

// The slot map: stations from slot 1 upward, signboard texts from slot 80
// downward, each run ending at the first slot that holds nothing.
bool punto_vuoto(const punto& p);
int numero_stazioni(const std::array<punto, numero_punti>& punti);
int numero_cartelli(const std::array<punto, numero_punti>& punti);

// The three compiled files of one scenario in a folder, decoded.
struct scenario_compilato {
  std::vector<cella_percorso> percorso;
  std::array<punto, numero_punti> punti;
  piano_per_metro tracciato;
};

// A compiled file that could not be used: which file, and either the system's
// reason or the layout fault with its offset.
struct errore_compilato {
  std::filesystem::path file;
  std::optional<errore_file> errore_sistema;
  std::optional<guasto_formato> guasto;
};

// One line for people: "FILE: REASON" or "FILE: error at byte offset N: REASON".
std::string descrivi(const errore_compilato& e);

// Reads a compiled file of the given kind whole, measured first against the
// most a compile can produce of that kind: a longer file (or a pipe that goes
// on past it) is refused as not fitting its layout, and nothing more is read.
std::optional<errore_compilato> carica_compilato(const std::filesystem::path& file, tipo_compilato tipo,
                                                 std::vector<uint8_t>& byte);

// The same, then decoded into `destinazione` by `decodifica`; either error
// names the file.
template <typename Decodifica, typename Destinazione>
std::optional<errore_compilato> carica_decodificato(const std::filesystem::path& file, tipo_compilato tipo,
                                                    Decodifica decodifica, Destinazione& destinazione,
                                                    std::vector<uint8_t>& byte) {
  if (auto e = carica_compilato(file, tipo, byte)) return e;
  if (auto g = decodifica(byte, destinazione)) return errore_compilato{file, std::nullopt, g};
  return std::nullopt;
}

// Loads NAME_linea.dat, NAME_TRAIN.sim and NAME_TRAIN.dat from the folder.
std::optional<errore_compilato> carica_scenario(const std::filesystem::path& cartella,
                                                const std::string& nome_linea,
                                                const std::string& nome_treno,
                                                scenario_compilato& scenario);
