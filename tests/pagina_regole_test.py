#!/usr/bin/python3
# The rules the scenario's page computes in its script and the tool computes
# in C++, held to the same values: the round step of a scale or an axis, and
# the kilometre reading along the line (its text included). The page's own
# functions run in a real browser (headless chromium through selenium) on a
# page written by `scenario view`; the C++ answers come from
# valmorana_regole_condivise, built beside the tool, for the very same inputs.
#
#   SCENARIO=build/scenario REGOLE=build/valmorana_regole_condivise /usr/bin/python3 tests/pagina_regole_test.py

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from navigatore import navigatore  # noqa: E402

SCENARIO = os.path.abspath(os.environ.get("SCENARIO", "build/scenario"))
REGOLE = os.path.abspath(os.environ.get("REGOLE", "build/valmorana_regole_condivise"))

# The round step: lengths a scale bar or an axis asks for, chosen where the
# rule could part: powers of ten, the steps themselves and the values just
# past them, the 1e-9 allowance, nothing at all, the ends of the doubles.
PASSI = [
    "0.3", "1", "1.01", "3", "7", "140", "1540", "15400",   # the C++ unit test's own
    "0", "-0", "-5", "1e-300", "5e-324", "9e307",          # none, tiny, denormal, huge
    "2.0000000002", "2.000000002", "4.999999996", "5.00000001",  # inside and outside the allowance
    "110", "55", "5.5", "0.055", "0.11",                   # 110 px at the plan's scales
    "1000", "1e15", "0.001", "1e-6",
]

# The kilometre reading: the three references (start, stored value, flag of
# slot 81, then 82, then 83) and metres to read at.
CHILOMETRI = [
    ("all cleared: the metre itself", [(0, 0, 0), (0, 0, 0), (0, 0, 0)], [-50, 0, 1234]),
    ("all at 0: slot 81 holds", [(0, 5000, 0), (0, 0, 0), (0, 0, 0)], [0, 100]),
    ("all at 0, falling in 81", [(0, 9100, 1), (0, 0, 0), (0, 7000, 0)], [0, 1000, 9000, 9100]),
    ("two at one place: the higher slot", [(500, 900, 0), (500, 100, 0), (0, 0, 0)], [499, 500, 600]),
    ("three counts as the embedded line has them",
     [(0, 187550, 0), (100000, -100000, 0), (131450, 227650, 1)],
     [-400, 0, 99950, 100000, 131400, 131450, 227550, 234550]),
    ("readings below zero and under a kilometre", [(0, -400, 0), (1000, 5, 0), (2000, 1100, 1)],
     [0, 399, 400, 401, 1000, 1001, 1999, 2000, 2999, 3000, 3001]),
]


def passi_generati(caso):
    """Lengths of every size, and each round step with its neighbours."""
    v = [10 ** caso.uniform(-12, 12) for _ in range(400)]
    for k in range(-12, 13):
        for f in (1, 2, 5):
            p = f * 10.0 ** k
            v += [p, math.nextafter(p, 0), math.nextafter(p, math.inf), p * (1 + 1e-9), p * (1 - 1e-9),
                  p * (1 + 2e-9)]
    return [repr(x) for x in v]


def chilometri_generati(caso, quanti):
    """References anywhere: on and off the grid, shared, out of order, before
    the line, flags other than 0 and 1; metres at, before and after each."""
    casi = []
    for n in range(quanti):
        terne, posti = [], []
        for _ in range(3):
            inizio = caso.choice([0, caso.randrange(0, 6000) * 50, caso.randrange(-1000, 300000),
                                  caso.choice(posti) if posti else 0])
            posti.append(inizio)
            terne.append((inizio, caso.randrange(-300000, 400000), caso.choice([0, 0, 1, 1, 2, -1])))
        metri = [m + d for m in posti for d in (-1, 0, 1)]
        metri += [caso.randrange(-20000, 420000) for _ in range(8)]
        casi.append(("generated %d" % n, terne, metri))
    return casi


def risposte_cpp(domande):
    r = subprocess.run([REGOLE], input="".join(d + "\n" for d in domande), capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{REGOLE}: exit {r.returncode}\n{r.stderr}")
    righe = r.stdout.splitlines()
    if len(righe) != len(domande):
        raise AssertionError(f"{REGOLE}: {len(righe)} answers to {len(domande)} questions")
    return righe


class RegoleCondivise(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="regole_test_")
        for argomenti in (["sources", "sorgenti"],
                          ["compile", "sorgenti/Valmorana_linea.txt", "sorgenti/Valmorana_Corsola-.txt", "-o", "c"],
                          ["view", "Valmorana", "Corsola", "c", "-o", "pagina.html"]):
            subprocess.run([SCENARIO, *argomenti], cwd=cls.dir, check=True, capture_output=True)
        cls.n = navigatore()
        cls.n.apri(os.path.join(cls.dir, "pagina.html"))

    @classmethod
    def tearDownClass(cls):
        cls.n.chiudi()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_the_round_step_is_the_tools(self):
        lunghezze = PASSI + passi_generati(random.Random(7))
        cpp = [float(r) for r in risposte_cpp(["passo " + x for x in lunghezze])]
        # Each length goes to both as the same decimal text; the page's answer
        # comes back as the shortest text that names its double.
        pagina = self.n.js("""
            var R = window.vista.regole;
            return arguments[0].map(function (x) { return String(R.passoRotondo(Number(x))); });""", lunghezze)
        diversi = [(x, c, float(p)) for x, c, p in zip(lunghezze, cpp, pagina) if float(p) != c]
        self.assertEqual(diversi[:10], [], f"{len(diversi)} of {len(lunghezze)} lengths differ; the first ten: "
                                           "the length, the tool's step, the page's step")
        print(f"round step: {len(lunghezze)} lengths, the same step from both", file=sys.stderr)

    def test_the_kilometre_reading_is_the_tools(self):
        casi = CHILOMETRI + chilometri_generati(random.Random(11), 300)
        domande = ["chilometri " + " ".join(str(v) for t in terne for v in t) + " " + " ".join(map(str, metri))
                   for _, terne, metri in casi]
        risposte = [json.loads(r) for r in risposte_cpp(domande)]
        # The page reads the references from the data the tool writes for it.
        pagina = self.n.js("""
            var R = window.vista.regole;
            return arguments[0].map(function (c) {
              var conti = R.contiChilometrici(c[0]);
              return c[1].map(function (m) {
                var l = R.letturaChilometrica(conti, m);
                return [l, R.testoChilometrico(l)];
              });
            });""", [[r["scenario"]["kilometres"], metri] for r, (_, _, metri) in zip(risposte, casi)])
        diversi, letture = [], 0
        for (come, terne, metri), r, p in zip(casi, risposte, pagina):
            for m, l, t, (lp, tp) in zip(metri, r["letture"], r["testi"], p):
                letture += 1
                if (l, t) != (lp, tp):
                    diversi.append((come, terne, m, l, t, lp, tp))
        self.assertEqual(diversi[:10], [], f"{len(diversi)} of {letture} readings differ; the first ten: the case, "
                                           "the references, the metre, the tool's reading and text, the page's")
        print(f"kilometre reading: {len(casi)} sets of references, {letture} readings, the same from both",
              file=sys.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
