// The one reading of the tool's command lines (see opzioni.h).
#include "tool/opzioni.h"

#include <algorithm>

#include "model/nomi_scenario.h"

namespace {

// Matches the long name or, only when the option has one, the short name; the first match in table
// order wins.
const opzione* trova(std::span<const opzione> tabella, std::string_view nome) {
  for (const opzione& o : tabella) {
    if (o.nome == nome || (!o.breve.empty() && o.breve == nome)) return &o;
  }
  return nullptr;
}

// A lone "-" is positional, as is any text not starting with '-'.
bool sembra_opzione(const std::string& a) { return a.size() > 1 && a.front() == '-'; }

}  // namespace

// Reads the arguments once, left to right: positional texts keep their order, and each option is
// stored under its long name whichever spelling was used. The first usage error is returned, and
// letti keeps what was read before it.
std::optional<errore_file> leggi_opzioni(std::span<const std::string> argomenti, std::span<const opzione> tabella,
                                         argomenti_letti& letti) {
  bool solo_argomenti = false;
  for (size_t i = 0; i < argomenti.size(); ++i) {
    const std::string& a = argomenti[i];
    if (solo_argomenti || !sembra_opzione(a)) {
      letti.posizionali.push_back(a);
      continue;
    }
    // After "--" every argument is positional, even one starting with '-'.
    if (a == "--") {
      solo_argomenti = true;
      continue;
    }
    // "--opt=VALUE" names the option before the sign.
    const size_t uguale = a.starts_with("--") ? a.find('=') : std::string::npos;
    // Only long options split at '=': "--output=a.svg" gives "--output" and "a.svg", while a short
    // option with '=' is looked up whole and is unknown.
    const std::string nome = a.substr(0, uguale);
    const opzione* o = trova(tabella, nome);
    if (o == nullptr) return uso_rifiutato("unknown option '" + nome + "'");
    // Flags without a value may repeat; an option with a value is rejected the second time unless
    // marked repeatable.
    if (!o->ripetibile && !o->valore.empty() && ha_opzione(letti, o->nome)) {
      return uso_rifiutato(nome + " is given more than once");
    }
    // Needs quanti arguments after this one: at index i with quanti 2, i + 2 must be a valid
    // index.
    if (o->quanti > 1) {
      if (uguale != std::string::npos || i + static_cast<size_t>(o->quanti) >= argomenti.size()) {
        return uso_rifiutato(nome + " needs " + std::string(o->valore));
      }
      for (int k = 0; k < o->quanti; ++k) {
        if (argomenti[i + 1].empty()) return uso_rifiutato(nome + " cannot be empty: it needs " + std::string(o->valore));
        letti.opzioni.emplace_back(std::string(o->nome), argomenti[++i]);
      }
      continue;
    }
    std::string valore;
    if (o->valore.empty()) {
      if (uguale != std::string::npos) return uso_rifiutato(nome + " takes no value");
    } else if (uguale != std::string::npos) {
      valore = a.substr(uguale + 1);
    } else {
      if (i + 1 == argomenti.size()) return uso_rifiutato(nome + " needs " + std::string(o->valore));
      valore = argomenti[++i];
    }
    // "--output=" or an empty following argument is refused.
    if (!o->valore.empty() && valore.empty()) {
      return uso_rifiutato(nome + " cannot be empty: it needs " + std::string(o->valore));
    }
    // For output options the value is checked as a name, passing whether it names a file.
    if (o->uscita != uscita_opzione::nessuna) {
      if (auto motivo = nome_uscita_rifiutato(valore, o->uscita == uscita_opzione::file)) {
        return uso_rifiutato(nome + ": " + descrivi(*motivo));
      }
    }
    // A flag is stored with an empty value.
    letti.opzioni.emplace_back(std::string(o->nome), std::move(valore));
  }
  return std::nullopt;
}

errore_file uso_rifiutato(std::string messaggio) { return errore_file{{}, std::move(messaggio)}; }

bool ha_opzione(const argomenti_letti& letti, std::string_view nome) {
  return std::any_of(letti.opzioni.begin(), letti.opzioni.end(), [&](const auto& o) { return o.first == nome; });
}

// The first value given wins; altrimenti when the option is absent.
std::string valore_opzione(const argomenti_letti& letti, std::string_view nome, std::string altrimenti) {
  for (const auto& o : letti.opzioni) {
    if (o.first == nome) return o.second;
  }
  return altrimenti;
}

std::vector<std::string> valori_opzione(const argomenti_letti& letti, std::string_view nome) {
  std::vector<std::string> valori;
  for (const auto& o : letti.opzioni) {
    if (o.first == nome) valori.push_back(o.second);
  }
  return valori;
}

// Absent means windows-1252; the value is compared with ASCII letters lowered, so "UTF-8" is
// accepted, while the refusal quotes the value as given.
std::optional<errore_file> leggi_codifica(const argomenti_letti& letti, bool& utf8) {
  std::string valore = valore_opzione(letti, opzione_codifica.nome, "windows-1252");
  for (char& c : valore) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  utf8 = valore == "utf-8" || valore == "utf8";
  if (utf8 || valore == "windows-1252" || valore == "cp1252") return std::nullopt;
  return uso_rifiutato("--encoding takes utf-8 or windows-1252, not '" + valore_opzione(letti, opzione_codifica.nome) + "'");
}
