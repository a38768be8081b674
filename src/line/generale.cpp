// The general section of the line description: length and sizing, kilometre
// references, backgrounds, signal repetition; and `progressive_ordina`.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "line/linea.h"
#include "reading/chiavi_righe.h"

namespace {

constexpr int commenti_generale = 10;

// Reads the single length value; the range check and the sizing of the cell array both come after
// it is stored.
esito riga_lunghezza(lettura& l) {
  area_lavoro& a = l.a;
  int32_t lunghezza = 0;
  if (!leggi_valori(l, lunghezza)) return esito::termina;
  // The length goes into slot 84 before the range check, so a rejected length still stands there
  // when reading stops.
  a.punti[84].fine = lunghezza;
  if (lunghezza < 0 || lunghezza > 1000000) {
    finisci(l);
    // Code 1 is blamed on the row's first value; leggi_generale records the same code with no
    // value when no length row sized the cells.
    registra_campo(l, 1, 0);
    return esito::termina;
  }
  if (l.osservatore != nullptr) {
    l.osservatore->lunghezza = lunghezza;
    l.osservatore->riga_lunghezza = l.riga_chiave;
  }
  // dimensiona gives the later rows their cells; the dimensionato test at the end of
  // leggi_generale depends on this call having run.
  dimensiona(a, lunghezza);
  return esito::avanti;
}

esito riga_progressiva(lettura& l, int slot) {
  punto& p = l.a.punti[slot];
  // The three values go straight into the slot, as start, end and flag; progressive_ordina later
  // reorders slots 81 to 83 and reads a flag of 1 there.
  if (!leggi_valori(l, p.inizio, p.fine, p.posizione)) return esito::termina;
  nota_slot(l, slot, "the kilometre reference");
  if (l.osservatore != nullptr) l.osservatore->progressive[slot] = {posto_valore(l, 0), posto_valore(l, 1)};
  return esito::avanti;
}

// Signal repetition lives in slot 86: start and end must be multiples of 50, and the keyword must
// carry the code digit.
esito riga_ripetizione(lettura& l) {
  punto& p = l.a.punti[86];
  // The keyword is copied before the values are read, for the digit tests below.
  const std::string chiave = l.a.campo;
  if (!leggi_valori(l, p.inizio, p.fine)) return esito::termina;
  int32_t codice = 0;
  // For example, a start of 120 gives 120 % 50 = 20 and code 3; a start of -100 passes, since -100
  // % 50 is 0.
  if (p.inizio % 50 != 0) {
    codice = 3;
  } else if (p.fine % 50 != 0) {
    codice = 4;
  } else if (contiene(chiave, "4")) {
    p.posizione = 4;
  } else if (contiene(chiave, "9")) {
    p.posizione = 9;
  } else {
    codice = 5;
  }
  if (codice != 0) {
    finisci(l);
    // 3 and 4 are about a position, 5 about the keyword that names the codes.
    if (codice == 5) {
      registra(l, codice);
    } else {
      registra_campo(l, codice, codice == 3 ? 0 : 1);
    }
    return esito::termina;
  }
  // An end of 0 clears the code only after both checks have passed, so the positions are still
  // validated.
  if (p.fine == 0) p.posizione = 0;
  return esito::avanti;
}

// The general section's keywords other than the length are case-sensitive: a
// field that would match them but for capitals deserves a word.
bool nota_maiuscole(lettura& l, const std::string& chiave) {
  auto ci = [&](const char* k) { return contiene_maiuscole_minuscole(chiave, k); };
  // Only reports, and only for fields that name a general keyword in some case mix; a true result
  // tells the caller that the field was already reported.
  const bool simile = (ci("progressiva") && (ci("uno") || ci("due") || ci("tre"))) ||
                      (ci("sfondo") && (ci("uno") || ci("due") || ci("tre"))) || (ci("segnali") && ci("ripetizione"));
  if (simile) {
    avvisa_riga(l, "keyword-case", campo_citato(chiave) + " is not recognised: this keyword is case-sensitive and is written in lower case");
    if (l.osservatore) l.osservatore->riga_segnalata = true;
  }
  return simile;
}

// Runs every row test of the general section that the keyword field passes.
esito prova_righe_generali(lettura& l) {
  const std::string chiave = l.a.campo;  // handlers read their values past it
  struct prova {
    bool vale;
    esito (*gestore)(lettura&);
  };
  // All tests are evaluated on the copied keyword before any handler runs; a field passing several
  // runs their handlers in this order, stopping at the first that does not return avanti.
  const prova prove[] = {
      {chiave_lunghezza(chiave), riga_lunghezza},
      {chiave_progressiva(chiave, "tre"), [](lettura& x) { return riga_progressiva(x, 81); }},
      {chiave_progressiva(chiave, "due"), [](lettura& x) { return riga_progressiva(x, 82); }},
      {chiave_progressiva(chiave, "uno"), [](lettura& x) { return riga_progressiva(x, 83); }},
      {chiave_sfondo(chiave, "uno"),
       [](lettura& x) { return leggi_valori(x, x.a.punti[85].inizio) ? esito::avanti : esito::termina; }},
      {chiave_sfondo(chiave, "due"),
       [](lettura& x) { return leggi_valori(x, x.a.punti[85].posizione) ? esito::avanti : esito::termina; }},
      {chiave_sfondo(chiave, "tre"),
       [](lettura& x) { return leggi_valori(x, x.a.punti[85].fine) ? esito::avanti : esito::termina; }},
      {chiave_ripetizione(chiave), riga_ripetizione},
  };
  bool trovata = false;
  for (const prova& p : prove) {
    if (!p.vale) continue;
    trovata = true;
    esito e = p.gestore(l);
    if (e != esito::avanti) return e;
  }
  // nota_maiuscole runs only when no test matched; a field reported for its case then gets no
  // second warning.
  if (trovata || !nota_maiuscole(l, chiave)) nota_campo_senza_riga(l, trovata);
  return esito::avanti;
}

bool chiude_sezione(const std::string& campo) {
  size_t primo = campo.find_first_not_of(" \t");
  bool trattino = primo != std::string::npos && campo[primo] == '-';
  // For example, "[treno]" closes the section, while " -[x]" does not, because its first non-blank
  // character is '-'. An empty field never closes it.
  return contiene(campo, "[") && contiene(campo, "]") && !trattino;
}

}  // namespace

esito leggi_generale(lettura& l) {
  while (!alla_fine(l.canale)) {
    if (!leggi_chiave(l)) return guasto_lettura(l);
    // A key read at the end of the stream is not tested, so the file's last field never runs a
    // handler.
    if (alla_fine(l.canale)) break;
    // Up to ten comment fields in a row are passed over, with no end test
    // between them; the eleventh is taken for a keyword field.
    for (int k = 0; k < commenti_generale && commento(l.a.campo); ++k) {
      nota_commento(l, {"lunghezza", "progressiva", "sfondo", "ripetizione"});
      if (!leggi_chiave(l)) return guasto_lettura(l);
    }
    esito e = prova_righe_generali(l);
    if (e != esito::avanti) return e;
    nota_riga_corta(l);
    // The closing header has already been through prova_righe_generali, and it is consumed here,
    // so the row loop starts after it.
    if (chiude_sezione(l.a.campo)) break;
  }
  if (!dimensionato(l.a)) {
    // No length row: there are no cells for the rows that follow.
    finisci(l);
    registra(l, 1);
    return esito::termina;
  }
  return esito::avanti;
}

bool progressive_ordina(area_lavoro& a) {
  using terna = std::array<int32_t, 3>;
  auto leggi = [&](int slot) { return terna{a.punti[slot].inizio, a.punti[slot].fine, a.punti[slot].posizione}; };
  // U, D and T are the rows "uno", "due" and "tre" as read.
  const terna U = leggi(83), D = leggi(82), T = leggi(81);
  const terna zero{0, 0, 0};
  terna s81 = zero, s82 = zero, s83 = zero;
  // Widened to 64 bits so that the sum of three 32-bit starts cannot overflow.
  const int64_t u1 = U[0], d1 = D[0], t1 = T[0];
  if (u1 + d1 + t1 != 0) {
    // The strictly greatest start goes to slot 81, the next to 82 and the least to 83. If two
    // share the greatest, no branch is taken and all three stay zero. Below the top a tie goes to
    // the second test's else side: T greatest with d1 == u1 puts U in 82 and D in 83.
    if (t1 > d1 && t1 > u1) {
      s81 = T;
      s82 = d1 > u1 ? D : U;
      s83 = d1 > u1 ? U : D;
    } else if (d1 > t1 && d1 > u1) {
      s81 = D;
      s82 = t1 > u1 ? T : U;
      s83 = t1 > u1 ? U : T;
    } else if (u1 > t1 && u1 > d1) {
      s81 = U;
      s82 = t1 > d1 ? T : D;
      s83 = t1 > d1 ? D : T;
    }
  } else {
    // When the starts sum to 0, the order is chosen by a positive end, and later lines override
    // earlier ones. For example, T[1] = 500 and U[1] = 300 put U in 81, D in 82 and T in 83.
    if (T[1] > 0) s81 = T, s82 = D, s83 = U;
    if (D[1] > 0) s81 = D, s82 = T, s83 = U;
    if (U[1] > 0) s81 = U, s82 = D, s83 = T;
  }
  const terna nuove[3] = {s81, s82, s83};
  for (int i = 0; i < 3; ++i) {
    punto& p = a.punti[81 + i];
    p.inizio = nuove[i][0];
    p.fine = nuove[i][1];
    p.posizione = nuove[i][2];
    if (p.posizione == 1) {
      // When this returns false, the slots before this one have already been rewritten.
      if (p.fine > std::numeric_limits<int32_t>::max() - 100) return false;
      p.fine += 100;
    }
  }
  return true;
}

// Must be taken before progressive_ordina, since it is the as-read snapshot that the tie warning
// and note moving compare against.
std::array<terna_progressiva, 3> terne_progressive(const area_lavoro& a) {
  std::array<terna_progressiva, 3> t;
  for (int i = 0; i < 3; ++i) {
    const punto& p = a.punti[static_cast<size_t>(81 + i)];
    t[static_cast<size_t>(i)] = {p.inizio, p.fine, p.posizione};
  }
  return t;
}

namespace {

// Moves the notes of slots 81 to 83 as their references moved: slot
// `da[i]` went to slot 81 + i (0 for a slot cleared).
template <typename Nota>
void sposta_note(std::map<int, Nota>& note, const std::array<int, 3>& da) {
  std::map<int, Nota> prima;
  for (int slot = 81; slot <= 83; ++slot) {
    // The notes of all three slots are pulled out first, so a note moving into a slot cannot clash
    // with the one leaving it.
    if (auto n = note.extract(slot)) prima.insert(std::move(n));
  }
  for (int i = 0; i < 3; ++i) {
    // A da entry of 0 matches no slot, so that slot's note is dropped.
    if (auto n = prima.find(da[static_cast<size_t>(i)]); n != prima.end()) note[81 + i] = n->second;
  }
}

}  // namespace

void segui_progressive(lettura& l, const std::array<terna_progressiva, 3>& lette) {
  if (l.osservatore == nullptr) return;
  std::array<int, 3> da{};
  std::array<bool, 3> preso{};
  for (int i = 0; i < 3; ++i) {
    const punto& p = l.a.punti[static_cast<size_t>(81 + i)];
    // The +100 of flag 1 is undone to rebuild the triple as it was read. preso keeps two identical
    // read triples from both claiming the same source row.
    const terna_progressiva t{p.inizio, p.posizione == 1 ? p.fine - 100 : p.fine, p.posizione};
    for (int k = 0; k < 3; ++k) {
      if (preso[static_cast<size_t>(k)] || lette[static_cast<size_t>(k)] != t) continue;
      preso[static_cast<size_t>(k)] = true;
      da[static_cast<size_t>(i)] = 81 + k;
      break;
    }
  }
  sposta_note(l.osservatore->slot, da);
  sposta_note(l.osservatore->progressive, da);
}

void nota_pari_merito(lettura& l, const std::array<terna_progressiva, 3>& lette) {
  osservatore_lettura* o = l.osservatore;
  if (o == nullptr) return;
  // Slots 81 to 83 hold the rows "tre", "due" and "uno" as read; a reference
  // left out stands at 0 m.
  const int64_t somma = int64_t{lette[0][0]} + lette[1][0] + lette[2][0];
  const int32_t massima = std::max({lette[0][0], lette[1][0], lette[2][0]});
  std::vector<std::pair<int32_t, int>> scritte;  // the tied references written: line and slot
  // pari also counts references left out, but scritte holds only those whose row was written, and
  // sorting orders them by line.
  int pari = 0;
  for (int k = 0; k < 3; ++k) {
    if (lette[static_cast<size_t>(k)][0] != massima) continue;
    pari += 1;
    if (auto r = o->progressive.find(81 + k); r != o->progressive.end()) scritte.push_back({r->second[0].riga, 81 + k});
  }
  if (somma == 0 || pari < 2 || scritte.empty()) return;
  // The warning stands at the tied row read last, and names the others.
  std::sort(scritte.begin(), scritte.end());
  std::string chi = "this kilometre reference";
  for (size_t i = 0; i + 1 < scritte.size(); ++i) {
    chi += (i + 2 == scritte.size() && scritte.size() == static_cast<size_t>(pari) ? " and" : ",");
    chi += " the one at line " + std::to_string(scritte[i].first);
  }
  const int non_scritte = pari - static_cast<int>(scritte.size());
  if (non_scritte > 0) chi += std::string(" and ") + (non_scritte == 1 ? "one" : "two") + " left out (at 0 m)";
  const posto_campo posto = o->progressive[scritte.back().second][0];
  avvisa(l, "kilometre-tie", posto.riga, posto.colonna,
         chi + " share the greatest position, " + std::to_string(massima) +
             " m: all three references are then kept as 0, so the line has no kilometre readings and theirs go "
             "unchecked; give the greatest position to one reference alone");
}
