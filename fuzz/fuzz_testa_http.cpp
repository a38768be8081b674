// The fuzzing entry point of serve's request head reader: each input is what
// a client sends, after three bytes that say in pieces of how many bytes it
// comes (as a network may cut it), and how long a run of 'x' to put in it
// (up to 16 KiB, in steps of 64 bytes) and where, so that heads reach the
// reader's bound without the fuzzer growing its inputs that far. The reader,
// asked after each piece as the server asks it (its look for the head's end
// carried from piece to piece), must answer the first piece it can exactly as
// it answers the whole looked at in one go, and only once it holds the whole
// head (or a byte no head holds, or more than a head may be); and every
// answer must read as one: a status line, headers of printable text with the
// frame-ancestors policy, no body to a HEAD, and a refusal's body as long as
// its Content-Length says. Nothing but memory is touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "serving/richiesta_http.h"

namespace {

constexpr uint16_t porta = 8350;
constexpr size_t lunghezza_pagina = 4321;

void controlla(bool vero) {
  if (!vero) __builtin_trap();
}

bool stampabile(std::string_view t) {
  for (char c : t) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// An answer read back as a client reads it.
void controlla_risposta(const risposta_a_testa& a, std::string_view inviato) {
  const std::string_view t = a.testo;
  const size_t fine_testa = t.find("\r\n\r\n");
  controlla(fine_testa != std::string_view::npos);
  controlla(t.starts_with("HTTP/1.1 " + std::to_string(codice_http(a.scelta)) + " " + parole_http(a.scelta) + "\r\n"));
  controlla(a.solo_testa == inviato.starts_with("HEAD "));
  bool con_politica = false;
  std::string_view lunghezza;
  size_t inizio = t.find("\r\n") + 2;
  while (inizio < fine_testa + 2) {
    const size_t a_capo = t.find("\r\n", inizio);
    const std::string_view riga = t.substr(inizio, a_capo - inizio);
    const size_t due_punti = riga.find(": ");
    controlla(due_punti != std::string_view::npos && due_punti > 0 && stampabile(riga));
    if (riga == "Content-Security-Policy: frame-ancestors 'none'") con_politica = true;
    if (riga.starts_with("Content-Length: ")) lunghezza = riga.substr(16);
    inizio = a_capo + 2;
  }
  controlla(con_politica);
  const std::string_view corpo = t.substr(fine_testa + 4);
  const bool servito = a.scelta == risposta_http::pagina || a.scelta == risposta_http::eventi;
  if (a.solo_testa || servito) controlla(corpo.empty());
  if (!a.solo_testa && !servito) controlla(lunghezza == std::to_string(corpo.size()));
  if (a.scelta == risposta_http::pagina) controlla(lunghezza == std::to_string(lunghezza_pagina));
  // The page and the stream go only to a GET or a HEAD of their own path.
  if (servito) {
    const std::string_view percorso = a.scelta == risposta_http::pagina ? "/" : percorso_eventi;
    controlla(inviato.starts_with("GET " + std::string(percorso)) ||
              inviato.starts_with("HEAD " + std::string(percorso)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  if (quanti < 3) return 0;
  const size_t pezzo = 1 + dati[0];
  const std::string_view resto(reinterpret_cast<const char*>(dati) + 3, quanti - 3);
  const size_t dove = dati[2] * resto.size() / 256;
  const std::string testo =
      std::string(resto.substr(0, dove)) + std::string(size_t{dati[1]} * 64, 'x') + std::string(resto.substr(dove));
  const std::string_view inviato = testo;

  ricerca_testa da_capo, passo_a_passo;
  const std::optional<risposta_a_testa> intera = risposta_al_letto(inviato, da_capo, porta, lunghezza_pagina);
  std::optional<risposta_a_testa> a_pezzi;
  size_t letto = 0;
  while (!a_pezzi && letto < inviato.size()) {
    letto = std::min(inviato.size(), letto + pezzo);
    a_pezzi = risposta_al_letto(inviato.substr(0, letto), passo_a_passo, porta, lunghezza_pagina);
  }
  controlla(a_pezzi.has_value() == intera.has_value());
  if (!intera) {
    controlla(inviato.size() < limite_testa_http && cerca_fine_testa(inviato).stato == stato_testa::incompleta);
    return 0;
  }
  controlla(a_pezzi->scelta == intera->scelta && a_pezzi->testo == intera->testo);
  controlla_risposta(*intera, inviato);
  // Answered on what was read: the whole head, a byte no head holds, or more
  // bytes than a head may have.
  const fine_testa f = cerca_fine_testa(inviato.substr(0, std::min(letto, limite_testa_http)));
  controlla(f.stato != stato_testa::incompleta || letto >= limite_testa_http);
  if (f.stato == stato_testa::malformata) controlla(intera->scelta == risposta_http::richiesta_errata);
  return 0;
}
