// Loading a compiled scenario with its bytes, linking its rows, and writing
// its page.
#include "drawing/vista_su_file.h"

#include <cstdio>
#include <system_error>

#include "drawing/dati_vista.h"
#include "drawing/disegno_su_file.h"
#include "drawing/pagina_vista.h"
#include "drawing/righe_collegate.h"
#include "model/lettura_compilati.h"
#include "model/nomi_file.h"
#include "platform/file_della_corsa.h"
#include "platform/piattaforma.h"
#include "model/testo_uscita.h"
#include "model/valori_json.h"

namespace {

// The compiled files the page shows, each kept as read; a missing plan is no
// plan.
std::optional<errore_compilato> carica_mostrati(const std::filesystem::path& cartella, const area_lavoro& nomi,
                                                scenario_compilato& s, byte_mostrati& byte) {
  // Anything at the plan's path, a dangling symbolic link included, counts as a plan, since
  // symlink_status does not follow links; loading it then reports any trouble. A status error
  // counts as no plan.
  const std::filesystem::path piano = cartella / percorso_da_testo(nome_file_tracciato(nomi));
  std::error_code e;
  byte.con_piano = std::filesystem::exists(std::filesystem::symlink_status(piano, e));
  if (byte.con_piano) {
    if (auto guasto = carica_decodificato(piano, tipo_compilato::tracciato, decodifica_tracciato, s.tracciato, byte.tracciato)) return guasto;
  }
  // The points and cells files are always required; the first failing load is returned.
  if (auto guasto = carica_decodificato(cartella / percorso_da_testo(nome_file_punti(nomi)), tipo_compilato::punti, decodifica_punti, s.punti, byte.punti)) {
    return guasto;
  }
  return carica_decodificato(cartella / percorso_da_testo(nome_file_celle(nomi)), tipo_compilato::celle, decodifica_celle, s.percorso, byte.celle);
}

bool file_regolare(const std::filesystem::path& file) {
  std::error_code e;
  return std::filesystem::is_regular_file(file, e);
}

// A file of the folder named as the command line named the folder, with the
// separator every system reads, so that the page is the same on each.
std::string nel_testo_della_cartella(const std::string& cartella, const std::string& nome) {
  // An empty or "." folder gives the bare name. Otherwise a '/' is added unless the folder already
  // ends in '/' or '\\', so "dir" and "dir/" both give "dir/NAME".
  if (cartella.empty() || cartella == ".") return nome;
  const char ultimo = cartella.back();
  return cartella + (ultimo == '/' || ultimo == '\\' ? "" : "/") + nome;
}

}  // namespace

int vista_su_file(const richiesta_vista& r) {
  const std::filesystem::path cartella = percorso_da_testo(r.cartella.empty() ? "." : r.cartella);
  area_lavoro nomi;
  nomi.nome_linea = r.linea;
  nomi.nome_treno = r.treno;
  file_della_corsa corsa;
  corsa.forza = r.forza;
  // Every file this run reads is recorded, the compiled files and both descriptions, before
  // disegno_permesso decides on the destination.
  segna_ingressi(corsa, cartella, nomi_file_compilati(nomi));
  std::array<std::string, 2> descrizioni;
  const bool date = r.descrizioni.has_value();
  if (date) {
    descrizioni = *r.descrizioni;
  } else {
    descrizioni = {nel_testo_della_cartella(r.cartella, nome_descrizione_linea(nomi)),
                   nel_testo_della_cartella(r.cartella, nome_descrizione_treno(nomi))};
  }
  for (const std::string& d : descrizioni) segna_ingresso(corsa, percorso_da_testo(d));
  if (!disegno_permesso(corsa, r.destinazione)) return 2;

  scenario_compilato s;
  byte_mostrati byte;
  if (auto e = carica_mostrati(cartella, nomi, s, byte)) {
    stampa_riga(stderr, "scenario: " + descrivi(*e));
    // A system error exits with 2, a file that does not fit its layout with 1.
    return e->errore_sistema ? 2 : 1;
  }
  righe_collegate righe;
  const bool presenti = file_regolare(percorso_da_testo(descrizioni[0])) && file_regolare(percorso_da_testo(descrizioni[1]));
  // Linking is tried when descriptions were named, or when both default ones are regular files. A
  // read error on named descriptions exits with 2. On found ones the page is still written, with
  // the links absent and the reason in the note.
  if (date || presenti) {
    if (auto e = collega_righe(descrizioni[0], descrizioni[1], r.linea, r.treno, byte, righe, r.utf8)) {
      stampa_riga(stderr, "scenario: " + descrivi(*e));
      if (date) return 2;
      righe.stato = stato_righe::assenti;
      righe.nota = "the descriptions beside the compiled files cannot be read: " + descrivi(*e);
    }
  } else {
    righe.nota = "no descriptions beside the compiled files (" + nome_descrizione_linea(nomi) + ", " +
                 nome_descrizione_treno(nomi) + "; --descriptions names them): objects are not linked to rows";
  }
  // Stale or unconvertible descriptions only print a note on standard error; the page is still
  // written, with the objects unlinked.
  if (righe.stato == stato_righe::superate) stampa_riga(stderr, "scenario: note: " + righe.nota);
  const std::string dati = json_in_riga(json_dati_pagina(json_scenario(s, r.linea, r.treno, &righe)));
  return scrivi_disegno(corsa, r.destinazione, scrivi_pagina_vista(dati, modo_pagina::statico));
}
