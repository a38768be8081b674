// Which descriptions are compiled together. A document is a line description
// (P_linea.txt) or a train description (NAME-.txt). A train pairs with the
// line of the longest prefix P of NAME, cut at an underscore, whose
// P_linea.txt stands beside it; a line pairs with every train that pairs
// with it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

enum class genere_documento : uint8_t { altro, linea, treno };

// By the file's name alone.
genere_documento genere_di_file(const std::filesystem::path& file);

// The line names a train's file name may pair with, longest first:
// "Val_Mor_Cor-.txt" gives "Val_Mor", then "Val".
std::vector<std::string> prefissi_linea(const std::filesystem::path& treno);

// The line description of a prefix, beside the train.
std::filesystem::path file_linea(const std::filesystem::path& treno, const std::string& prefisso);

// A line and a train compiled together, with the scenario's names as compile
// takes them from the file names.
struct coppia {
  std::filesystem::path linea;
  std::filesystem::path treno;
  std::string nome_linea;
  std::string nome_treno;
  bool operator<(const coppia& o) const { return std::tie(linea, treno) < std::tie(o.linea, o.treno); }
};

using esiste_file = std::function<bool(const std::filesystem::path&)>;

// The train's line: the longest prefix whose line description exists.
std::optional<coppia> coppia_del_treno(const std::filesystem::path& treno, const esiste_file& esiste);

// The trains among `candidati` that pair with the line.
std::vector<coppia> coppie_della_linea(const std::filesystem::path& linea,
                                       const std::vector<std::filesystem::path>& candidati, const esiste_file& esiste);
