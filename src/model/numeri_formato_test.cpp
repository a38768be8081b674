// Each of the format's names held to the number the format gives it, so that
// a wrong value in the names' header shows here, by name, and not as a stray
// byte in a compiled file or a message that quotes another code.
#include "model/numeri_formato.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "model/area_lavoro.h"

// The names have the types of the fields that hold them, so that comparing or
// storing them needs no cast.
static_assert(std::is_same_v<std::remove_cv_t<decltype(tipo_cella::segnale)>, decltype(cella_percorso::tipo)>);
// `remove_cv_t` strips the const that `constexpr` adds to the name, and `decltype` of the bare
// member gives its declared type, so only the underlying integer types are compared.
static_assert(std::is_same_v<std::remove_cv_t<decltype(timbro_celle)>, decltype(cella_percorso::valore_1)>);
// If slot 85's `valore_a` and `timbro_punti` ever differ in width, the build stops here instead of
// the stamp being widened or narrowed as it is stored.
static_assert(std::is_same_v<std::remove_cv_t<decltype(timbro_punti)>, decltype(punto::valore_a)>);
// One code stands for the whole `codice_errore` namespace, whose names are all declared `int32_t`;
// here `area_lavoro::codice_errore` names the workspace's record field, not the namespace.
static_assert(std::is_same_v<std::remove_cv_t<decltype(codice_errore::oltre_la_linea)>,
                             decltype(area_lavoro::codice_errore)>);

// The numbers are written out as literals, so a name's value is checked against the format itself
// and not against another name.
TEST(NumeriFormato, EachNameHoldsTheFormatsNumber) {
  // Both columns are `int64_t`, so `uint8_t`, `int`, `int16_t` and `int32_t` names all widen
  // without loss, and a failing `tipo_cella` value prints as a number rather than as a character.
  struct caso { const char* nome; int64_t valore; int64_t numero; };
  // Rows follow the header's order, and codes with no name (14, 23) have no row. A name added to
  // the header is checked only once a row for it is added here.
  const caso casi[] = {
      {"tipo_cella::libera", tipo_cella::libera, 0},
      {"tipo_cella::segnale", tipo_cella::segnale, 1},
      {"tipo_cella::fine_rallentamento", tipo_cella::fine_rallentamento, 2},
      {"tipo_cella::inizio_rallentamento", tipo_cella::inizio_rallentamento, 3},
      {"tipo_cella::avviso_rallentamento", tipo_cella::avviso_rallentamento, 4},
      {"tipo_cella::prima_dell_avviso", tipo_cella::prima_dell_avviso, 5},
      {"tipo_cella::tabella_velocita", tipo_cella::tabella_velocita, 6},
      {"tipo_cella::fine_stazione", tipo_cella::fine_stazione, 10},
      {"tipo_cella::marcatore_montagna", tipo_cella::marcatore_montagna, 11},
      {"tipo_cella::abbattimento", tipo_cella::abbattimento, 12},
      {"tipo_cella::abbattimento_senza_codice", tipo_cella::abbattimento_senza_codice, 13},
      {"tipo_cella::cartello", tipo_cella::cartello, 14},

      {"slot_punti::prima_stazione", slot_punti::prima_stazione, 1},
      {"slot_punti::primo_cartello", slot_punti::primo_cartello, 80},
      {"slot_punti::progressiva_tre", slot_punti::progressiva_tre, 81},
      {"slot_punti::progressiva_due", slot_punti::progressiva_due, 82},
      {"slot_punti::progressiva_uno", slot_punti::progressiva_uno, 83},
      {"slot_punti::figure", slot_punti::figure, 84},
      {"slot_punti::intestazione_linea", slot_punti::intestazione_linea, 85},
      {"slot_punti::intestazione_treno", slot_punti::intestazione_treno, 86},

      {"cella_intestazione", cella_intestazione, 1},
      {"timbro_celle", timbro_celle, 5121},
      {"timbro_punti", timbro_punti, 610},

      {"codice_errore::lunghezza_linea", codice_errore::lunghezza_linea, 1},
      {"codice_errore::progressiva_fuori_griglia", codice_errore::progressiva_fuori_griglia, 2},
      {"codice_errore::prima_ripetizione_fuori_griglia", codice_errore::prima_ripetizione_fuori_griglia, 3},
      {"codice_errore::seconda_ripetizione_fuori_griglia", codice_errore::seconda_ripetizione_fuori_griglia, 4},
      {"codice_errore::ripetizione_senza_codici", codice_errore::ripetizione_senza_codici, 5},
      {"codice_errore::cartello_su_cella_presa", codice_errore::cartello_su_cella_presa, 6},
      {"codice_errore::abbattimento_su_cella_presa", codice_errore::abbattimento_su_cella_presa, 7},
      {"codice_errore::stazione_fuori_griglia", codice_errore::stazione_fuori_griglia, 8},
      {"codice_errore::lunghezza_stazione", codice_errore::lunghezza_stazione, 9},
      {"codice_errore::punti_esauriti", codice_errore::punti_esauriti, 10},
      {"codice_errore::posto_prima_del_segnale", codice_errore::posto_prima_del_segnale, 11},
      {"codice_errore::posto_nella_terna", codice_errore::posto_nella_terna, 12},
      {"codice_errore::posto_nella_spaziatura", codice_errore::posto_nella_spaziatura, 13},
      {"codice_errore::oltre_la_linea", codice_errore::oltre_la_linea, 15},
      {"codice_errore::segnale_su_cella_presa", codice_errore::segnale_su_cella_presa, 16},
      {"codice_errore::avviso_su_cella_presa", codice_errore::avviso_su_cella_presa, 17},
      {"codice_errore::inizio_su_cella_presa", codice_errore::inizio_su_cella_presa, 18},
      {"codice_errore::fine_su_cella_presa", codice_errore::fine_su_cella_presa, 19},
      {"codice_errore::numerate_su_cella_presa", codice_errore::numerate_su_cella_presa, 20},
      {"codice_errore::tabella_su_cella_presa", codice_errore::tabella_su_cella_presa, 21},
      {"codice_errore::stazioni_vicine", codice_errore::stazioni_vicine, 22},
      {"codice_errore::fine_stazione_all_inizio", codice_errore::fine_stazione_all_inizio, 24},
      {"codice_errore::lettura_fallita", codice_errore::lettura_fallita, 25},
      {"codice_errore::linea_assente", codice_errore::linea_assente, 101},
      {"codice_errore::senza_generale", codice_errore::senza_generale, 102},
      {"codice_errore::curva_rifiutata", codice_errore::curva_rifiutata, 103},
      {"codice_errore::timbro_preso", codice_errore::timbro_preso, 1250},
      {"codice_errore::codice_gara_preso", codice_errore::codice_gara_preso, 1251},
  };
  // `EXPECT_EQ` does not stop at a failure, so every wrong value in one run is reported, each with
  // its name.
  for (const caso& c : casi) EXPECT_EQ(c.valore, c.numero) << c.nome;
}
