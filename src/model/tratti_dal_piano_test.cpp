#include "model/tratti_dal_piano.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

#include "compilati_di_prova.h"
#include "model/file_compilati.h"
#include "model/lettura_compilati.h"
#include "prova_compilazione.h"

namespace {

// A plan laid as the line compiler lays it: straight up to each curve's start,
// turned over its length, straight on to L - 2. Curves of every class and
// hand, some joined end to start, some begun before the one before ends.
tracciato_piano piano_a_caso(std::mt19937& g) {
  auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  tracciato_piano t;
  t.ultimo_metro = tra(0, 3) == 0 ? tra(1, 12) : tra(13, 16000);
  inizia_piano(t);
  const int32_t ultima = t.ultimo_metro - 2;
  int32_t fine = 1;
  while (fine < ultima) {
    const int scelta = tra(0, 3);
    const int32_t inizio = scelta == 0 ? fine : scelta == 1 ? fine - tra(1, 40) : fine + tra(1, 2500);
    const int32_t fine_curva = std::min(ultima, inizio + tra(1, 1500));
    const double k = curvature_classi[tra(0, 5)] * (tra(0, 1) == 0 ? 1 : -1);
    aggiungi_tratto(t, std::min(inizio, ultima), 0);
    aggiungi_tratto(t, fine_curva, k);
    fine = std::max(fine, fine_curva);
  }
  aggiungi_tratto(t, ultima, 0);
  return t;
}

// Tag for tag and bit for bit.
bool stessi_metri(const piano_per_metro& a, const piano_per_metro& b) {
  if (a.ultimo_metro != b.ultimo_metro) return false;
  for (size_t k = 0; k < 2; ++k) {
    if (a.tag[k] != b.tag[k] || a.valore[k].size() != b.valore[k].size()) return false;
    for (size_t m = 0; m < a.valore[k].size(); ++m) {
      if (std::bit_cast<uint64_t>(a.valore[k][m]) != std::bit_cast<uint64_t>(b.valore[k][m])) return false;
    }
  }
  return true;
}

// The one-pass reading against the per-metre decoding, on generated plans
// (long enough for the file's blocks to split elements) and on the same
// plans with one byte changed: from memory and from a file it reads the same,
// every written plan is read back as the stretches it was written from, and
// any file it reads at all is drawn exactly by what it read.
TEST(TrattiDalPiano, WhatItReadsDrawsTheFileAsTheMetreByMetreDecodingReadsIt) {
  std::mt19937 g(20261212);
  cartella_temporanea cartella;
  const auto file = cartella.percorso / "piano.dat";
  int rifiutati_guasti = 0;
  for (int prova = 0; prova < 120; ++prova) {
    const tracciato_piano t = piano_a_caso(g);
    std::vector<uint8_t> byte = scrivi_in_memoria([&](scrittore& s) { scrivi_tracciato_in(s, t); });
    const std::optional<tracciato_piano> letto = tratti_del_piano(byte);
    ASSERT_TRUE(letto) << "plan " << prova << ", L " << t.ultimo_metro;
    EXPECT_TRUE(stessi_tratti(*letto, t)) << "plan " << prova;
    // Change 0 keeps the file, 1 to 10 flip one bit of one byte, 11 drops the
    // last metre (an empty one) from both components, 12 adds one.
    const size_t vuoti = static_cast<size_t>(t.ultimo_metro - ultimo_disegnato(t));
    for (int guasto = 0; guasto <= 12; ++guasto) {
      std::vector<uint8_t> b = byte;
      const size_t meta = b.size() / 2;
      if (guasto >= 1 && guasto <= 10) {
        b[std::uniform_int_distribution<size_t>(0, b.size() - 1)(g)] ^= static_cast<uint8_t>(1u << (guasto % 8));
      } else if (guasto == 11 && vuoti > 0) {
        b.erase(b.end() - 2, b.end());
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(meta) - 2, b.begin() + static_cast<std::ptrdiff_t>(meta));
      } else if (guasto == 12) {
        b.insert(b.end(), {0, 0});
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(meta), {0, 0});
      }
      const std::optional<tracciato_piano> r = tratti_del_piano(b);
      prova::scrivi(file, b);
      const tratti_dal_file da_file = tratti_del_file_piano(file);
      ASSERT_FALSE(da_file.errore);
      ASSERT_EQ(da_file.tratti.has_value(), r.has_value()) << "plan " << prova << ", change " << guasto;
      if (guasto == 0 || guasto > 10) {
        ASSERT_TRUE(r) << "plan " << prova << ", change " << guasto;
      }
      if (!r) {
        rifiutati_guasti += 1;
        continue;
      }
      EXPECT_TRUE(stessi_tratti(*da_file.tratti, *r)) << "plan " << prova << ", change " << guasto;
      piano_per_metro decodificato;
      ASSERT_FALSE(decodifica_tracciato(b, decodificato)) << "plan " << prova << ", change " << guasto;
      EXPECT_TRUE(stessi_metri(metri_del_piano(*r), decodificato)) << "plan " << prova << ", change " << guasto;
      EXPECT_EQ(r->ultimo_metro, t.ultimo_metro + (guasto == 11 && vuoti > 0 ? -1 : guasto == 12 ? 1 : 0));
    }
  }
  // A flipped bit in a double leaves a point no curvature steps to, in a tag
  // an element of another kind: no such file has the form.
  EXPECT_EQ(rifiutati_guasti, 120 * 10);
}

TEST(TrattiDalPiano, TurnsAwayWhatIsOutOfTheCompiledForm) {
  const piano_per_metro buono = prova::disegna_piano(300, {{100, 50, 0.003}});
  ASSERT_TRUE(tratti_del_piano(prova::byte_tracciato(buono)));
  struct caso {
    const char* perche;
    piano_per_metro piano;
  };
  auto con = [&](auto cambia) {
    piano_per_metro p = buono;
    cambia(p);
    return p;
  };
  const caso casi[] = {
      {"not started", con([](piano_per_metro& p) { p.tag[0][0] = p.tag[0][1] = p.tag[1][0] = p.tag[1][1] = tag_vuoto; })},
      {"metre 1 at (0, 2)", con([](piano_per_metro& p) { p.valore[1][1] = 2; })},
      {"a point one bit off its step", con([](piano_per_metro& p) { p.valore[0][150] = std::nextafter(p.valore[0][150], 1e9); })},
      {"a drawn metre after an empty one", con([](piano_per_metro& p) { p.tag[0][299] = p.tag[1][299] = tag_reale; })},
      {"the components drawn to different metres", con([](piano_per_metro& p) { p.tag[1][299] = tag_reale; })},
      {"an empty metre among drawn ones", con([](piano_per_metro& p) { p.tag[0][200] = p.tag[1][200] = tag_vuoto; })},
  };
  for (const caso& c : casi) EXPECT_FALSE(tratti_del_piano(prova::byte_tracciato(c.piano))) << c.perche;
  prova::byte_file dispari = prova::byte_tracciato(buono);
  dispari.push_back(0);
  EXPECT_FALSE(tratti_del_piano(dispari)) << "an odd length";

  // A missing file is left to the caller's whole reading, which names the
  // system's reason.
  cartella_temporanea cartella;
  const tratti_dal_file assente = tratti_del_file_piano(cartella.percorso / "assente.dat");
  EXPECT_FALSE(assente.errore);
  EXPECT_FALSE(assente.tratti);
}

}  // namespace
