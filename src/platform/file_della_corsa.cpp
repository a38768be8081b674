// Inputs and outputs of one run, by identity.
#include "platform/file_della_corsa.h"

#include <algorithm>
#include <system_error>

#include "platform/scrittura_file.h"

namespace {

bool tra(const std::vector<identita_file>& elenco, const identita_file& f) {
  return std::find(elenco.begin(), elenco.end(), f) != elenco.end();
}

}  // namespace

// Only a path that yields an identity is recorded.
void segna_ingresso(file_della_corsa& corsa, const std::filesystem::path& file) {
  if (auto id = identita(file)) corsa.ingressi.push_back(*id);
}

void segna_ingressi(file_della_corsa& corsa, const std::filesystem::path& cartella, std::span<const std::string> nomi) {
  for (const std::string& nome : nomi) segna_ingresso(corsa, cartella / percorso_da_testo(nome));
}

void segna_scritto(file_della_corsa& corsa, const std::filesystem::path& file) {
  if (auto id = identita(file)) corsa.scritti.push_back(*id);
}

// Checks run in order: a missing destination is allowed (a dangling link counts as present), an
// input is refused even with --force, a file this run already wrote is allowed, then a special
// destination, and only then does --force decide.
std::optional<errore_file> uscita_rifiutata(const file_della_corsa& corsa, const std::filesystem::path& destinazione) {
  std::error_code e;
  if (!std::filesystem::exists(std::filesystem::symlink_status(destinazione, e))) return std::nullopt;
  const std::optional<identita_file> id = identita(destinazione);
  // Tested before `scritti`, so a file that is both an input and already written is still refused.
  if (id && tra(corsa.ingressi, *id)) return errore_file{destinazione, "is one of this command's inputs; nothing written"};
  if (id && tra(corsa.scritti, *id)) return std::nullopt;
  if (destinazione_speciale(destinazione)) return std::nullopt;
  if (!corsa.forza) return errore_file{destinazione, "already exists; nothing written (--force replaces it)"};
  return std::nullopt;
}
