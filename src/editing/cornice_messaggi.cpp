// The Content-Length framing, read and written.
#include "editing/cornice_messaggi.h"

#include <algorithm>

#include "model/maiuscole_ascii.h"

namespace {

constexpr std::string_view fine_intestazione = "\r\n\r\n";

// The length a header gives, or false when it gives none or one that is not a
// plain decimal number.
bool lunghezza_da_intestazione(std::string_view intestazione, uint64_t& lunghezza) {
  // Every header line must hold a colon or the whole header fails; lines other than Content-Length
  // (in any case) are skipped, and when several give a length the last one counts.
  bool trovata = false;
  while (!intestazione.empty()) {
    const size_t fine = intestazione.find("\r\n");
    const std::string_view riga = intestazione.substr(0, fine);
    intestazione = fine == std::string_view::npos ? std::string_view{} : intestazione.substr(fine + 2);
    const size_t due_punti = riga.find(':');
    if (due_punti == std::string_view::npos) return false;
    if (!uguali_senza_maiuscole(riga.substr(0, due_punti), "Content-Length")) continue;
    std::string_view valore = riga.substr(due_punti + 1);
    while (!valore.empty() && (valore.front() == ' ' || valore.front() == '\t')) valore.remove_prefix(1);
    while (!valore.empty() && (valore.back() == ' ' || valore.back() == '\t')) valore.remove_suffix(1);
    // At most 19 digits, so n * 10 + digit cannot pass the largest uint64_t; no sign, no inner
    // blanks.
    if (valore.empty() || valore.size() > 19) return false;
    uint64_t n = 0;
    for (char c : valore) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    lunghezza = n;
    trovata = true;
  }
  return trovata;
}

}  // namespace

void aggiungi_byte(lettore_cornici& l, std::string_view byte) {
  // Bytes still owed to a message too long to keep are dropped first: with 100 owed and 40
  // arriving, all 40 go and 60 remain.
  if (l.da_scartare > 0) {
    const uint64_t tolti = std::min<uint64_t>(l.da_scartare, byte.size());
    l.da_scartare -= tolti;
    byte.remove_prefix(static_cast<size_t>(tolti));
  }
  l.dati.append(byte);
}

esito_cornice prossima_cornice(lettore_cornici& l, std::string& contenuto, std::string& guasto) {
  const size_t fine = l.dati.find(fine_intestazione);
  if (fine == std::string::npos) {
    // Until the blank line comes, up to lunghezza_massima_intestazione bytes wait; past that,
    // everything buffered is dropped.
    if (l.dati.size() <= lunghezza_massima_intestazione) return esito_cornice::incompleto;
    guasto = "a message header longer than " + std::to_string(lunghezza_massima_intestazione) +
             " bytes without its end: " + std::to_string(l.dati.size()) + " bytes dropped";
    l.dati.clear();
    return esito_cornice::scartato;
  }
  uint64_t lunghezza = 0;
  // Only the header and its blank line are removed (fine + 4 bytes); whatever follows is read as
  // the start of the next message.
  if (fine > lunghezza_massima_intestazione ||
      !lunghezza_da_intestazione(std::string_view(l.dati).substr(0, fine), lunghezza)) {
    guasto = "a message header without a Content-Length that can be read: " + std::to_string(fine + 4) +
             " bytes dropped";
    l.dati.erase(0, fine + fine_intestazione.size());
    return esito_cornice::scartato;
  }
  const size_t inizio = fine + fine_intestazione.size();
  if (lunghezza > lunghezza_massima_messaggio) {
    guasto = "a message of " + std::to_string(lunghezza) + " bytes, more than " +
             std::to_string(lunghezza_massima_messaggio >> 20) + " MiB: dropped";
    // When the whole oversized body is already here it is cut at once; otherwise what has come is
    // dropped and the rest, announced minus present, is left for aggiungi_byte to skip.
    const uint64_t presenti = l.dati.size() - inizio;
    if (presenti >= lunghezza) {
      l.dati.erase(0, inizio + static_cast<size_t>(lunghezza));
    } else {
      l.dati.clear();
      l.da_scartare = lunghezza - presenti;
    }
    return esito_cornice::scartato;
  }
  // The header stays buffered until the body is whole, so the next call reads it again.
  if (l.dati.size() - inizio < lunghezza) return esito_cornice::incompleto;
  contenuto.assign(l.dati, inizio, static_cast<size_t>(lunghezza));
  l.dati.erase(0, inizio + static_cast<size_t>(lunghezza));
  return esito_cornice::messaggio;
}

std::string incornicia(std::string_view contenuto) {
  std::string uscita = "Content-Length: " + std::to_string(contenuto.size()) + "\r\n\r\n";
  uscita.append(contenuto);
  return uscita;
}
