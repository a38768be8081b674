// Pairs of descriptions by their file names.
#include "editing/coppie.h"

#include <tuple>

#include "platform/piattaforma.h"

namespace {

constexpr std::string_view coda_linea = "_linea.txt";
constexpr std::string_view coda_treno = "-.txt";

std::string nome_di(const std::filesystem::path& file) { return testo_da_percorso(file.filename()); }

}  // namespace

genere_documento genere_di_file(const std::filesystem::path& file) {
  const std::string nome = nome_di(file);
  // The name must be longer than its suffix, so a file named just "_linea.txt" or "-.txt" is
  // neither; the line suffix is tested first.
  if (nome.size() > coda_linea.size() && nome.ends_with(coda_linea)) return genere_documento::linea;
  if (nome.size() > coda_treno.size() && nome.ends_with(coda_treno)) return genere_documento::treno;
  return genere_documento::altro;
}

std::vector<std::string> prefissi_linea(const std::filesystem::path& treno) {
  std::vector<std::string> prefissi;
  if (genere_di_file(treno) != genere_documento::treno) return prefissi;
  std::string nome = nome_di(treno);
  nome.resize(nome.size() - coda_treno.size());
  // Walks the stem backwards so longer prefixes come first; an underscore at the stem's first or
  // last character gives no prefix, so "_Val-.txt" and "Val_-.txt" give none.
  for (size_t i = nome.size(); i-- > 0;) {
    if (nome[i] == '_' && i > 0 && i + 1 < nome.size()) prefissi.push_back(nome.substr(0, i));
  }
  return prefissi;
}

std::filesystem::path file_linea(const std::filesystem::path& treno, const std::string& prefisso) {
  return treno.parent_path() / percorso_da_testo(prefisso + std::string(coda_linea));
}

std::optional<coppia> coppia_del_treno(const std::filesystem::path& treno, const esiste_file& esiste) {
  const std::string nome = nome_di(treno);
  for (const std::string& p : prefissi_linea(treno)) {
    const std::filesystem::path linea = file_linea(treno, p);
    if (!esiste(linea)) continue;
    // The train's name is what follows the prefix and its underscore, without "-.txt":
    // "Val_Mor_Cor-.txt" with prefix "Val" gives "Mor_Cor".
    const std::string nome_treno = nome.substr(p.size() + 1, nome.size() - p.size() - 1 - coda_treno.size());
    return coppia{linea, treno, p, nome_treno};
  }
  return std::nullopt;
}

std::vector<coppia> coppie_della_linea(const std::filesystem::path& linea,
                                       const std::vector<std::filesystem::path>& candidati, const esiste_file& esiste) {
  std::vector<coppia> coppie;
  for (const std::filesystem::path& t : candidati) {
    std::optional<coppia> c = coppia_del_treno(t, esiste);
    // Paths compare as std::filesystem::path does, by their spelling, so the line must be given as
    // file_linea builds it beside each candidate.
    if (c && c->linea == linea) coppie.push_back(std::move(*c));
  }
  return coppie;
}
