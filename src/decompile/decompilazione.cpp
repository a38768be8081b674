// Decodes the three files strictly, checks the header stamps, writes the two
// descriptions and compiles them back for the comparison.
#include "decompile/decompilazione.h"

#include "decompile/linea_inversa.h"
#include "decompile/treno_inverso.h"
#include "model/tratti_dal_piano.h"

namespace {

// The stamps the finishing pass leaves: 5121 in cell 1 and 610 in slot 85.
std::optional<guasto_compilato> controlla_timbri(const scenario_compilato& s) {
  if (s.percorso.size() < 2 || s.percorso[cella_intestazione].valore_1 != timbro_celle) {
    const int64_t offset = s.percorso.size() < 2 ? static_cast<int64_t>(s.percorso.size()) * byte_per_cella : byte_per_cella + 1;
    return guasto_compilato{file_compilato::celle, {offset, "no header stamp 5121 in `valore_1` of cell 1"}};
  }
  int64_t offset = 0;
  const punto& testa = s.punti[slot_punti::intestazione_linea];
  for (int slot = 0; slot < slot_punti::intestazione_linea; ++slot) {
    offset += byte_per_punto_senza_nome + static_cast<int64_t>(s.punti[static_cast<size_t>(slot)].nome.size());
  }
  offset += 16 + static_cast<int64_t>(testa.nome.size());
  if (testa.valore_a != timbro_punti) {
    return guasto_compilato{file_compilato::punti, {offset, "no header stamp 610 in `valore_a` of slot 85"}};
  }
  return std::nullopt;
}

// The point table and the cells, then the line and train descriptions and
// their check, the plan read already.
decompilazione decompila_con(const byte_compilati& f, const piano_letto* piano) {
  decompilazione d;
  scenario_compilato s;
  if (auto g = decodifica_punti(f.punti, s.punti)) {
    d.guasto = guasto_compilato{file_compilato::punti, *g};
    return d;
  }
  if (auto g = decodifica_celle(f.celle, s.percorso)) {
    d.guasto = guasto_compilato{file_compilato::celle, *g};
    return d;
  }
  if ((d.guasto = controlla_timbri(s))) return d;
  d.nome_linea = s.punti[slot_punti::intestazione_linea].nome;
  d.nome_treno = s.punti[slot_punti::intestazione_treno].nome;
  linea_inversa linea = decompila_linea(s, piano);
  treno_inverso treno = decompila_treno(s);
  d.testo_linea = testo_descrizione(linea.descrizione);
  d.testo_treno = testo_descrizione(treno.descrizione);
  d.problemi = std::move(linea.problemi);
  d.problemi.insert(d.problemi.end(), treno.problemi.begin(), treno.problemi.end());
  d.confronto = riscontra(s, piano, d.testo_linea, d.testo_treno);
  return d;
}

}  // namespace

decompilazione decompila(const byte_compilati& f, bool con_tracciato) {
  if (!con_tracciato) return decompila_con(f, nullptr);
  // A plan in the form every compiled plan has is read in one pass; any other
  // is decoded metre by metre, which finds where it is damaged.
  if (std::optional<tracciato_piano> tratti = tratti_del_piano(f.tracciato)) return decompila(f, std::move(*tratti));
  piano_per_metro metri;
  if (auto g = decodifica_tracciato(f.tracciato, metri)) {
    decompilazione d;
    d.guasto = guasto_compilato{file_compilato::tracciato, *g};
    return d;
  }
  const piano_letto piano = piano_dai_metri(std::move(metri));
  return decompila_con(f, &piano);
}

decompilazione decompila(const byte_compilati& f, tracciato_piano tratti) {
  const piano_letto piano = piano_esatto(std::move(tratti));
  return decompila_con(f, &piano);
}
