// The tool's JSON outputs read back for the tests by the tool's own JSON
// reader (the one library): a text must be one well-formed value in UTF-8,
// nothing after it, and the tests then look at its members. The data of a
// scenario's page are found in the page here too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/valori_json.h"

namespace prova {

// The value of a JSON text; a test failure, and null, when it is not one.
inline valore_json json_letto(std::string_view testo) {
  std::optional<valore_json> letto = leggi_json(testo);
  if (!letto) {
    ADD_FAILURE() << "not one JSON value: " << testo.substr(0, 400);
    return nullptr;
  }
  return *letto;
}

// The values of an output that writes one JSON value a line.
inline std::vector<valore_json> json_a_righe(std::string_view testo) {
  std::vector<valore_json> valori;
  while (!testo.empty()) {
    const size_t fine = testo.find('\n');
    const std::string_view riga = testo.substr(0, fine);
    if (!riga.empty()) valori.push_back(json_letto(riga));
    testo = fine == std::string_view::npos ? std::string_view() : testo.substr(fine + 1);
  }
  return valori;
}

// The text of the data element of a scenario's page.
inline std::string dati_della_pagina(std::string_view pagina) {
  constexpr std::string_view apertura = "<script type=\"application/json\" id=\"scenario-data\">";
  const size_t a = pagina.find(apertura);
  if (a == std::string_view::npos) return "";
  const size_t b = pagina.find("</script>", a);
  return std::string(pagina.substr(a + apertura.size(), b - a - apertura.size()));
}

// The members named, in the order the object holds them.
inline std::vector<std::string> chiavi(const valore_json& oggetto) {
  std::vector<std::string> nomi;
  if (oggetto.is_object()) {
    for (const auto& [nome, valore] : oggetto.items()) nomi.push_back(nome);
  }
  return nomi;
}

}  // namespace prova
