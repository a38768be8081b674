#!/usr/bin/python3
# The page of `scenario view` in a real browser (headless chromium through
# selenium): written by the tool just built from scenarios compiled by it, in
# a temporary folder, and read back as a reader sees it.
#
#   SCENARIO=build/scenario /usr/bin/python3 tests/pagina_vista_test.py
#
# With SCHERMATE=FOLDER the page is also saved as pictures there: a station
# with its time, a slowdown picked on its stretch, the banner of stale rows.

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from navigatore import navigatore, richieste  # noqa: E402
from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions import interaction  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.pointer_input import PointerInput  # noqa: E402
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SCENARIO = os.environ.get("SCENARIO", "build/scenario")
OSTILE = "</script><img src=x onerror=alert(1)>"

# A short line that holds one cell of every kind: signals, a slowdown with its
# warning and numbered cells, a speed-indicator board, station end markers,
# scenery markers, abatements with and without a code, a signboard; two
# kilometre references, one counting down; names with accents and markup.
LINEA = [
    "[generale]",
    "lunghezza percorso,    12000",
    "progressiva chilometrica uno,    0,    5000,    0",
    "progressiva chilometrica due,    6000,    20000,    1",
    "sfondo uno,    1", "sfondo due,    0", "sfondo tre,    0",
    "ripetizione segnali 9 codici,    0,    9000",
    "[curve]",
    "curvad3,  1500,  900",
    "curvas5,  5000,  400",
    "[pendenze]",
    "pendenza,   0,    0",
    "pendenza,   3000,    6",
    "pendenza,   7000,    -4",
    "[montagne]",
    "montagna,  8000,  9500,  12",
    "[indicazioni]",
    "indicatori_v,  4000,  100, 80, 60, 1,  100, 80, 60, 1",
    "[cartelli]",
    "cartello_indicatore,  6600,  (Sèrra) (Città Alta) (km 8)",
    "[fine]",
]
TRENO = [
    "[generale]",
    "numero vetture,    5",
    "percentuale massa frenata,    120",
    "sabbia,    210",
    "orologio,    8   30   0",
    "[aderenze]",
    "aderenza,   0,    90",
    "[vel_limite]",
    "velocita,   0,   120",
    "velocita,   5000,   100",
    "[stazioni]",
    "stazione,   500, 8, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 30, 0, Pieve di Sèrra",
    "stazione,  5500, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 40, 0, " + OSTILE,
    "stazione, 10000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 50, 0, Città Alta",
    "[rallentamenti]",
    "rallentamento,  3500,    60, 600, 0,  1,  60",
    "[segnali]",
    "segnale,    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0",
    "segnale,    7500,   2, 3, 1,  1, 0,    2,  2,1,1, 125",
    "[codici]",
    "abbattimento,   2000,   270",
    "abbattimento,   9000,   0",
    "[fine]",
]


def scrivi(file, righe):
    with open(file, "wb") as f:
        f.write("".join(r + "\r\n" for r in righe).encode("cp1252"))


def tool(*argomenti, cartella):
    r = subprocess.run([SCENARIO, *argomenti], cwd=cartella, capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"scenario {' '.join(argomenti)}: exit {r.returncode}\n{r.stderr}")
    return r


class PaginaVista(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="vista_test_")
        d = cls.dir
        tool("sources", "sorgenti", cartella=d)
        tool("compile", "sorgenti/Valmorana_linea.txt", "sorgenti/Valmorana_Corsola-.txt", "-o", "valmorana",
             cartella=d)
        tool("view", "Valmorana", "Corsola", "valmorana", "-o", "valmorana.html", cartella=d)
        os.makedirs(os.path.join(d, "prova"))
        scrivi(os.path.join(d, "prova", "Prova_linea.txt"), LINEA)
        scrivi(os.path.join(d, "prova", "Prova_Treno-.txt"), TRENO)
        tool("compile", "prova/Prova_linea.txt", "prova/Prova_Treno-.txt", "-o", "prova", cartella=d)
        tool("view", "Prova", "Treno", "prova", "-o", "prova.html", cartella=d)
        tool("compile", "prova/Prova_linea.txt", "prova/Prova_Treno-.txt", "--no-plan", "-o", "senza_piano",
             cartella=d)
        tool("view", "Prova", "Treno", "senza_piano", "-o", "senza_piano.html", cartella=d)
        # The second station timed two minutes after the first, over 5 km
        # with a slowdown: a leg no train can keep.
        os.makedirs(os.path.join(d, "stretto"))
        scrivi(os.path.join(d, "stretto", "Prova_linea.txt"), LINEA)
        scrivi(os.path.join(d, "stretto", "Prova_Treno-.txt"), [r.replace(" 8, 40, 0,", " 8, 32, 0,") for r in TRENO])
        tool("compile", "stretto/Prova_linea.txt", "stretto/Prova_Treno-.txt", "-o", "stretto", cartella=d)
        tool("view", "Prova", "Treno", "stretto", "-o", "stretto.html", cartella=d)
        cls.celle = json.loads(tool("dump", "--json", "--all", "prova/Prova_Treno.dat", cartella=d).stdout)["files"][0]["records"]
        cls.slot = json.loads(tool("dump", "--json", "valmorana/Valmorana_Corsola.sim", cartella=d).stdout)["files"][0]["records"]
        cls.n = navigatore()

    @classmethod
    def tearDownClass(cls):
        cls.n.chiudi()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def apri(self, nome):
        self.n.apri(os.path.join(self.dir, nome))
        return self.n

    def dati(self):
        return self.n.js("return JSON.parse(document.getElementById('scenario-data').textContent)")

    def test_loads_without_a_console_error_and_fetches_nothing(self):
        for nome in ("valmorana.html", "prova.html", "senza_piano.html"):
            with self.subTest(nome):
                n = self.n
                n.d.get_log("browser")
                n.d.get_log("performance")
                self.apri(nome)
                errori = [v for v in n.d.get_log("browser") if v["level"] in ("SEVERE", "WARNING")]
                self.assertEqual(errori, [])
                self.assertEqual([u for u in richieste(n) if not u.endswith("/" + nome)], [])
                self.assertEqual(n.js("return performance.getEntriesByType('resource').length"), 0)
                with self.assertRaises(NoAlertPresentException):
                    n.d.switch_to.alert.text
        # The browser itself refuses a fetch, whoever asks for it.
        esito = n.d.execute_async_script("""
            var fatto = arguments[arguments.length - 1], rifiuti = [];
            document.addEventListener('securitypolicyviolation', function (e) { rifiuti.push(e.violatedDirective); });
            fetch('http://127.0.0.1:9/').then(function () { fatto('fetched'); },
                function () { setTimeout(function () { fatto(rifiuti.join(' ')); }, 50); });""")
        self.assertIn("connect-src", esito)

    def test_every_station_is_shown(self):
        n = self.apri("valmorana.html")
        stazioni = [r for r in self.slot if r["role"].startswith("station")]
        self.assertEqual(len(stazioni), 38)
        # Marked on the plan as it first opens, and listed by name.
        marcate = [int(s) for s in n.d.find_element("id", "plan").get_attribute("data-marked").split()]
        self.assertEqual(marcate, [r["slot"] for r in stazioni])
        elenco = [b.text for b in n.d.find_elements("css selector", "#station-list button")]
        self.assertEqual(elenco, [r["nome"] or "(no name)" for r in stazioni])

    def campi_mostrati(self):
        righe = self.n.d.find_elements("css selector", "#hover-box tr")
        return {r.get_attribute("data-field"): r.find_element("tag name", "td").text for r in righe}

    def attesi(self, cella):
        r = self.celle[cella]
        attesi = {k: str(v) for k, v in r.items() if k != "object"}
        for k, v in r.get("object", {}).items():
            attesi["object." + k] = str(v)
        return attesi

    def passa_sopra(self, x, y):
        # At the point of the window, whatever the page's height: an offset
        # from an element counts from the middle of its part in view.
        self.n.passa_sopra(x, y)

    def test_hovering_shows_the_fields_dump_shows_for_every_kind_of_cell(self):
        n = self.apri("prova.html")
        scelte = {}
        for r in self.celle:
            scelte.setdefault(r["tipo"], r["cell"])
        self.assertEqual(sorted(scelte), [0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14])
        for tipo, cella in sorted(scelte.items()):
            with self.subTest(tipo=tipo, cella=cella):
                metro = cella * 50 + 25
                n.js("window.vista.mostraMetri(arguments[0] - 1000, arguments[0] + 1000)", metro)
                p = n.js("return window.vista.puntoBande(arguments[0])", metro)
                self.passa_sopra(p["x"], p["y"])
                self.assertEqual(self.campi_mostrati(), self.attesi(cella))
        # A tap shows the cell as the pointer does.
        self.passa_sopra(5, 5)
        self.assertFalse(n.d.find_element("id", "hover-box").is_displayed())
        cella = scelte[6]
        n.js("window.vista.mostraMetri(arguments[0] - 1000, arguments[0] + 1000)", cella * 50 + 25)
        p = n.js("return window.vista.puntoBande(arguments[0], 'speed')", cella * 50 + 25)
        dito = ActionBuilder(n.d, mouse=PointerInput(interaction.POINTER_TOUCH, "dito"))
        dito.pointer_action.move_to_location(int(p["x"]), int(p["y"])).pointer_down().pointer_up()
        dito.perform()
        self.assertEqual(self.campi_mostrati(), self.attesi(cella))
        # On the plan: the cell under the pointer, with its kilometre reading;
        # the second reference counts down from 20 km at 6000 m.
        n.js("window.vista.mostraPiano(7000, 2)")
        p = n.js("return window.vista.puntoPiano(7010)")
        self.passa_sopra(p["x"], p["y"])
        mostrati = self.campi_mostrati()
        self.assertEqual(mostrati, self.attesi(int(mostrati["cell"])))
        self.assertEqual(mostrati["cell"], "140")
        testa = n.d.find_element("css selector", "#hover-box p").text
        self.assertRegex(testa, r"^at 7\u202f0(0[5-9]|1[0-5]) m \u00b7 km 12\.9(8[5-9]|9[0-5])$")

    def test_a_search_moves_the_view_to_the_station_and_marks_it(self):
        n = self.apri("prova.html")
        casella = n.d.find_element("id", "search-box")
        dati = self.dati()["scenario"]
        for cercato, slot in (("SERRA", 1), ("città", 3), ("sÈrra", 1), ("<img", 2)):
            with self.subTest(cercato):
                prima = n.d.find_element("id", "plan").get_attribute("data-view")
                casella.clear()
                casella.send_keys(cercato, Keys.ENTER)
                n.js("return new Promise(function (r) { requestAnimationFrame(function () { r(); }); })")
                dopo = n.d.find_element("id", "plan").get_attribute("data-view")
                self.assertNotEqual(prima, dopo)
                centro = [float(v) for v in dopo.split()[:2]]
                stazione = dati["stations"][slot - 1]
                p = n.js("return window.vista.puntoPiano(arguments[0])", stazione["posizione"])
                piano = n.d.find_element("id", "plan").rect
                self.assertAlmostEqual(p["x"], piano["x"] + piano["width"] / 2, delta=2)
                self.assertAlmostEqual(p["y"], piano["y"] + piano["height"] / 2, delta=2)
                self.assertIn(n.d.find_element("id", "search-result").text, (stazione["nome"],))
                self.assertEqual(n.d.find_element("css selector", "#details-body h3").text,
                                 "station %d: %s" % (slot, stazione["nome"]))
                self.assertIsNotNone(centro)
        # The name made of markup is shown as those very characters.
        self.assertEqual(dati["stations"][1]["nome"], OSTILE)
        self.assertEqual(n.d.find_elements("css selector", "#station-list button")[1].text, OSTILE)
        self.assertEqual(n.js("return document.images.length"), 0)

    def test_the_wheel_a_drag_and_the_keys_move_plan_and_bands(self):
        n = self.apri("valmorana.html")
        piano, bande = n.d.find_element("id", "plan"), n.d.find_element("id", "bands")

        def vista(e):
            return [float(v) for v in e.get_attribute("data-view").split()]

        def dopo(azione, e):
            prima = vista(e)
            azione()
            n.js("return new Promise(function (r) { requestAnimationFrame(function () { r(); }); })")
            return prima, vista(e)

        a, b = dopo(lambda: ActionChains(n.d).scroll_from_origin(ScrollOrigin.from_element(piano), 0, -300).perform(),
                    piano)
        self.assertGreater(b[2], a[2])  # the wheel zooms in
        a, b = dopo(lambda: ActionChains(n.d).move_to_element(piano).click_and_hold().move_by_offset(80, 40)
                    .release().perform(), piano)
        self.assertAlmostEqual(b[0] - a[0], -80 / a[2], delta=2 / a[2])  # the plan follows the pointer, +y up
        self.assertAlmostEqual(b[1] - a[1], 40 / a[2], delta=2 / a[2])
        a, b = dopo(lambda: piano.send_keys("+"), piano)
        self.assertAlmostEqual(b[2] / a[2], 1.4, places=3)
        a, b = dopo(lambda: piano.send_keys("0"), piano)
        self.assertLess(b[2], a[2])  # back to the whole line
        a, b = dopo(lambda: bande.send_keys("+"), bande)
        self.assertAlmostEqual((a[1] - a[0]) / (b[1] - b[0]), 1.4, places=3)
        a, b = dopo(lambda: ActionChains(n.d).move_to_element(bande).click_and_hold().move_by_offset(-100, 0)
                    .release().perform(), bande)
        self.assertGreater(b[0], a[0])  # dragged left: later metres come into view

    def clicca_segnale(self, n, posizione):
        # The signal of a row at `posizione` stands in the cell after it, and
        # is drawn in that cell's middle.
        metro = (posizione // 50 + 1) * 50 + 25
        n.js("window.vista.mostraMetri(arguments[0] - 1000, arguments[0] + 1000)", metro)
        p = n.js("return window.vista.puntoBande(arguments[0], 'objects', 9)", metro)
        self.passa_sopra(p["x"], p["y"])
        ActionChains(n.d).click().perform()
        return n.d.find_element("id", "details-body")

    def schermata(self, nome):
        if os.environ.get("SCHERMATE"):
            self.n.d.save_screenshot(os.path.join(os.environ["SCHERMATE"], nome))

    def test_every_time_of_day_reads_as_dump_writes_it(self):
        n = self.apri("valmorana.html")
        testo = tool("dump", "valmorana/Valmorana_Corsola.sim", cartella=self.dir).stdout
        ore = {int(m.group(1)): (int(m.group(2)), m.group(3)) for m in
               re.finditer(r"^slot (\d+) \(station \d+\):.* orario=(-?\d+)(?: \((\S+)\))?$", testo, re.M)}
        self.assertEqual(len(ore), 38)
        self.assertEqual(sum(1 for _, ora in ore.values() if ora), 17)
        # In the list of stations, beside each one's kilometre and kind.
        elenco = [e.text for e in n.d.find_elements("css selector", "#station-list .km")]
        self.assertEqual(len(elenco), 38)
        for testo_stazione, (slot, (secondi, ora)) in zip(elenco, sorted(ore.items())):
            with self.subTest(slot=slot):
                if ora:
                    self.assertTrue(testo_stazione.endswith(" \u00b7 " + ora), testo_stazione)
                else:
                    self.assertNotRegex(testo_stazione, r"\d\d:\d\d")
        # Where the fields are listed, with the stored seconds beside it; a
        # station without a time shows its 0 alone.
        bottoni = n.d.find_elements("css selector", "#station-list button")
        for slot in (min(s for s, (_, o) in ore.items() if o), min(s for s, (_, o) in ore.items() if not o)):
            with self.subTest(dettagli=slot):
                secondi, ora = ore[slot]
                bottoni[slot - 1].click()
                campo = n.d.find_element("css selector", "#details-body tr[data-field=orario] td").text
                tempi = [e.text for e in n.d.find_elements("css selector", "#details-body p.time")]
                self.assertEqual(campo, f"{ora} ({secondi})" if ora else str(secondi))
                self.assertEqual(tempi, [f"timetable {ora}"] if ora else [])
                if ora:
                    self.schermata("stazione_orario.png")

    def clicca(self, x, y):
        self.passa_sopra(x, y)
        ActionChains(self.n.d).click().perform()
        return self.n.d.find_element("css selector", "#details-body h3").text

    def test_a_click_anywhere_on_a_slowdowns_stretch_picks_it(self):
        n = self.apri("prova.html")
        # The slowdown of 600 m from 3500 m: its start cell holds its values.
        atteso = "slowdown start at 3\u202f500 m (cell 71)"
        for metro in (3550, 3800, 4050):
            with self.subTest(bande=metro):
                self.clicca_segnale(n, 2500)
                n.js("window.vista.mostraMetri(2000, 6000)")
                p = n.js("return window.vista.puntoBande(arguments[0], 'objects', 62)", metro)
                self.assertEqual(self.clicca(p["x"], p["y"]), atteso)
                # Its speed drawn across the speed band, 60 of the 120 km/h the band holds.
                self.clicca_segnale(n, 2500)
                n.js("window.vista.mostraMetri(2000, 6000)")
                p = n.js("return window.vista.puntoBande(arguments[0], 'speed', 70 - 6 - 60 / 120 * (70 - 16))", metro)
                self.assertEqual(self.clicca(p["x"], p["y"]), atteso)
        for metro in (3550, 3800, 4050):
            with self.subTest(piano=metro):
                self.clicca_segnale(n, 2500)
                self.assertTrue(n.js("return window.vista.mostraPiano(3800, 0.5)"))
                p = n.js("return window.vista.puntoPiano(arguments[0])", metro)
                self.assertEqual(self.clicca(p["x"], p["y"]), atteso)
        self.passa_sopra(5, 5)
        n.js("window.vista.mostraMetri(2000, 6000)")
        self.schermata("rallentamento_scelto.png")
        # Beside the stretch, off the line, the click picks nothing new.
        self.clicca_segnale(n, 2500)
        n.js("window.vista.mostraPiano(3800, 0.5)")
        p = n.js("return window.vista.puntoPiano(3800)")
        self.assertEqual(self.clicca(p["x"] + 25, p["y"] + 25), "signal at 2\u202f500 m (cell 51)")

    def test_an_object_shows_the_row_that_placed_it_or_that_the_rows_are_stale(self):
        n = self.apri("prova.html")
        self.assertFalse(n.d.find_element("id", "stale-banner").is_displayed())
        corpo = self.clicca_segnale(n, 7500)
        self.assertEqual(corpo.find_element("tag name", "h3").text, "signal at 7\u202f500 m (cell 151)")
        self.assertEqual(self.campi_mostrati()["object.kind"], "signal")  # the pointer on its mark finds its cell
        riga = next(i for i, r in enumerate(TRENO) if r.startswith("segnale,    7500"))
        self.assertEqual(corpo.find_element("css selector", "p.place").text, "prova/Prova_Treno-.txt:%d:" % (riga + 1))
        self.assertEqual(corpo.find_element("tag name", "pre").text, TRENO[riga])
        # A description changed since: its rows no longer describe these files.
        cambiato = os.path.join(self.dir, "cambiato")
        shutil.copytree(os.path.join(self.dir, "prova"), cambiato)
        scrivi(os.path.join(cambiato, "Prova_Treno-.txt"), [r.replace("7500", "7600") for r in TRENO])
        tool("view", "Prova", "Treno", "cambiato", "-o", "cambiato.html", cartella=self.dir)
        n = self.apri("cambiato.html")
        # A banner says so above the drawing, before anything is clicked.
        banner, piano = n.d.find_element("id", "stale-banner"), n.d.find_element("id", "plan-panel")
        self.assertTrue(banner.is_displayed())
        self.assertIn("the descriptions are stale", banner.text)
        self.assertLessEqual(banner.rect["y"] + banner.rect["height"], piano.rect["y"])
        self.assertGreaterEqual(banner.rect["width"], piano.rect["width"] - 1)
        self.assertFalse(n.d.find_element("id", "rows-note").is_displayed())
        self.schermata("descrizioni_superate.png")
        corpo = self.clicca_segnale(n, 7500)
        self.assertIn("stale", corpo.find_element("css selector", "p.note").text)
        self.assertEqual(corpo.find_elements("css selector", "p.place"), [])

    def test_a_scenario_without_a_plan_gets_its_bands_and_objects(self):
        n = self.apri("senza_piano.html")
        self.assertEqual(n.d.find_element("id", "plan-note").text, "the scenario was compiled without a plan")
        self.assertEqual(len(n.d.find_elements("css selector", "#station-list button")), 3)
        corpo = self.clicca_segnale(n, 2500)
        self.assertEqual(corpo.find_element("tag name", "h3").text, "signal at 2\u202f500 m (cell 51)")


    def orario(self, cartella):
        """The legs as `scenario timetable --json` gives them for the compiled files of a folder."""
        r = subprocess.run([SCENARIO, "timetable", "Prova", "Treno", cartella, "--json"], cwd=self.dir,
                           capture_output=True, text=True)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        return json.loads(r.stdout)["legs"]

    def test_the_train_graph_draws_each_timed_station_and_the_legs_that_cannot_be_kept(self):
        for nome, punti, tardi in (("valmorana.html", 17, 0), ("prova.html", 3, 0), ("stretto.html", 3, 1)):
            with self.subTest(nome):
                n = self.apri(nome)
                trova = lambda selettore: n.d.find_elements("css selector", selettore)  # noqa: E731
                self.assertEqual(len(trova("#graph circle.tt-point")), punti)
                self.assertEqual(len(trova("#graph polyline.tt-run")), punti)
                self.assertEqual(len(trova("#graph circle.tt-point.tt-late")), tardi)
                self.assertEqual(len(trova("#graph circle.tt-ring")), tardi)
                self.assertEqual(len(trova("#graph polyline.tt-run.tt-late")), tardi)
                nota = n.d.find_element("css selector", "#graph-note .tt-summary").text
                self.assertIn("1 leg cannot be kept" if tardi else "every leg can be kept", nota)
        # A leg that cannot be kept is told by its line's dashes as well as its colour.
        n = self.apri("stretto.html")
        stile = n.js("""return Array.from(document.querySelectorAll('#graph polyline.tt-run')).map(function (p) {
            const s = getComputedStyle(p);
            return [p.classList.contains('tt-late'), s.stroke, s.strokeDasharray]; });""")
        tenute = [x for x in stile if not x[0]]
        tarda = [x for x in stile if x[0]][0]
        self.assertTrue(all(x[2] == "none" for x in tenute), stile)
        self.assertNotEqual(tarda[2], "none")
        self.assertNotEqual(tarda[1], tenute[0][1])

    def test_a_point_of_the_train_graph_tells_its_station_times_least_time_and_time_in_hand(self):
        def durata(s):
            a = abs(s)
            testo = "%d:%02d:%02d" % (a // 3600, a // 60 % 60, a % 60) if a >= 3600 else "%d:%02d" % (a // 60, a % 60)
            return ("-" if s < 0 else "") + testo

        n = self.apri("stretto.html")
        n.js("document.getElementById('graph-panel').scrollIntoView()")
        tratte = self.orario("stretto")
        self.assertEqual([t["outcome"] for t in tratte], ["kept", "too early", "kept"])
        for t in tratte:
            with self.subTest(t["name"]):
                punto = n.d.find_element("css selector", "#graph circle.tt-point[data-slot='%d']" % t["slot"])
                r = n.js("const r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]",
                         punto)
                n.passa_sopra(r[0], r[1])
                self.assertTrue(n.d.find_element("id", "hover-box").is_displayed())
                self.assertEqual(n.d.find_element("css selector", "#hover-box h3").text, t["name"])
                campi = self.campi_mostrati()
                self.assertEqual(campi["time"], t["time"])
                self.assertTrue(campi["least"].startswith(durata(t["least"]) + " from "), campi)
                self.assertEqual(campi["in hand"], durata(t["in_hand"]))
                messaggio = n.d.find_elements("css selector", "#hover-box .tt-message")
                self.assertEqual([m.text for m in messaggio], [t["message"]] if t["message"] else [])
        # Moved to with the keyboard, a point tells the same.
        n.passa_sopra(5, 5)
        n.js("document.querySelector('#graph circle.tt-late').focus()")
        self.assertTrue(n.d.find_element("id", "hover-box").is_displayed())
        self.assertEqual(n.d.find_element("css selector", "#hover-box h3").text, tratte[1]["name"])
        self.assertIn("too early", n.d.find_element("css selector", "#hover-box .tt-message").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
