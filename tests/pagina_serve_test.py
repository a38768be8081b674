#!/usr/bin/python3
# The live page of `scenario serve` in a real browser (headless chromium
# through selenium): the tool just built serves a scenario from a temporary
# folder; its descriptions are saved again while the page is open, and the
# page is read as its reader sees it.
#
#   SCENARIO=build/scenario /usr/bin/python3 tests/pagina_serve_test.py
#
# With SCHERMATA=FILE.png the page showing a problem over the last good
# drawing is also saved as a picture; with SCHERMATE=FOLDER, the long
# warnings wrapped inside their panel at 1000 px.

import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from navigatore import navigatore, richieste  # noqa: E402

SCENARIO = os.path.abspath(os.environ.get("SCENARIO", "build/scenario"))

LINEA = [
    "[generale]",
    "lunghezza percorso,    4000",
    "progressiva chilometrica uno,    0,    4000,    0",
    "sfondo uno,    1", "sfondo due,    0", "sfondo tre,    0",
    "ripetizione segnali 9 codici,    0,    3000",
    "[curve]",
    "curvad1,  1500,  900",
    "curvas3,  2600,  400",
    "pendenza,   0,    0",
    "[fine]",
]
SEGNALE = "segnale,    650,   2, 4, 0,  0, 0,    2,  1,0,0, 0"
ALTRO_SEGNALE = "segnale,    650,   2, 3, 0,  0, 0,    2,  1,0,0, 0"  # on the same cell: error 16
FUORI_GRIGLIA = "segnale,    1260,   2, 4, 0,  0, 0,    2,  1,0,0, 0"  # off the 50 m grid: a warning
# A keyword that matches nothing, one long word, on a row of some 370 characters.
LUNGA = "segnalle" + "_lungo" * 50 + ",    2500,   2, 4, 0,  0, 0,    2,  1,0,0, 0"
# A row cut short by the file's end: its error points past the row's last byte.
TRONCA = "abbattimento,   1500"


def treno(seconda="Valle", segnali=(SEGNALE,), coda=()):
    return ["[generale]", "velocita, 0, 100",
            "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0, 0, 8,0,0, Monte Alto",
            "stazione, 2000, 6, 300, 0,0,0, 0,0,0, 0,0,0, 0, 8,6,0, " + seconda,
            *segnali, *coda, "[fine]"]


def salva(file, righe):
    """Saved as many editors save: a new file renamed over the old one."""
    nuovo = file + ".salvataggio"
    with open(nuovo, "wb") as f:
        f.write("".join(r + "\r\n" for r in righe).encode("cp1252"))
    os.replace(nuovo, file)


class servizio:
    """`scenario serve` running in a folder, on a port the system chooses."""

    def __init__(self, cartella):
        self.uscita = open(os.path.join(cartella, "serve.out"), "w+")
        self.errori = open(os.path.join(cartella, "serve.err"), "w+")
        self.p = subprocess.Popen([SCENARIO, "serve", "Corta_linea.txt", "Corta_Breve-.txt", "--port", "0"],
                                  cwd=cartella, stdout=self.uscita, stderr=self.errori)
        fine = time.time() + 30
        self.indirizzo = None
        while time.time() < fine and self.p.poll() is None:
            self.uscita.seek(0)
            testo = self.uscita.read()
            m = re.search(r"scenario: serving (http://127\.0\.0\.1:[0-9]+/)\n", testo)
            if m and "compilation 1:" in testo:
                self.indirizzo = m.group(1)
                return
            time.sleep(0.05)
        raise AssertionError("serve did not start: " + self.testo_errori())

    def testo_errori(self):
        self.errori.seek(0)
        return self.errori.read()

    def ferma(self):
        """SIGTERM; the exit status."""
        if self.p.poll() is None:
            self.p.send_signal(signal.SIGTERM)
        return self.p.wait(timeout=10)

    def chiudi(self):
        self.ferma()
        self.uscita.close()
        self.errori.close()


class PaginaServe(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="serve_test_")
        self.linea = os.path.join(self.dir, "Corta_linea.txt")
        self.treno = os.path.join(self.dir, "Corta_Breve-.txt")
        self.n = navigatore()
        self.s = None

    def tearDown(self):
        self.n.chiudi()
        if self.s:
            self.s.chiudi()
        shutil.rmtree(self.dir, ignore_errors=True)

    def avvia(self, righe_treno):
        salva(self.linea, LINEA)
        salva(self.treno, righe_treno)
        self.s = servizio(self.dir)
        self.n.d.get_log("performance")
        self.n.d.get_log("browser")
        self.n.apri(self.s.indirizzo)
        return self.n

    def attendi(self, condizione, cosa, attesa=20):
        """Waits for a condition the page's script computes; the wait is bounded
        only so that a broken page cannot hang the suite."""
        fine = time.time() + attesa
        while time.time() < fine:
            if self.n.js("return " + condizione):
                return
            time.sleep(0.05)
        self.fail(f"{cosa}: not within {attesa} s; the page says: {self.scritto('body')[:600]}")

    def scritto(self, selettore):
        return self.n.d.find_element("css selector", selettore).text

    def visibile(self, id):
        return not self.n.js("return document.getElementById(arguments[0]).hidden", id)

    def test_a_save_is_shown_in_place_and_a_problem_over_the_last_good_drawing(self):
        n = self.avvia(treno())
        self.assertIn("Valle", self.scritto("#station-list"))
        # A view of the reader's own: zoomed on the plan and the bands; and a
        # mark that a reload would wipe out.
        self.assertTrue(n.js("return window.vista.mostraPiano(1800, 0.8)"))
        n.js("window.vista.mostraMetri(1200, 2600); window.marcaDellaProva = 'no reload';")
        vista = n.js("return [document.getElementById('plan').dataset.view, document.getElementById('bands').dataset.view]")

        salva(self.treno, treno(seconda="Valle Nuova", segnali=(SEGNALE, FUORI_GRIGLIA)))
        self.attendi("document.getElementById('station-list').textContent.indexOf('Valle Nuova') >= 0",
                     "the renamed station")
        # Its warning beside the drawing, with its place and its row.
        self.assertTrue(self.visibile("warnings"))
        self.assertIn("Corta_Breve-.txt:6: warning: position 1260 m is not a multiple of 50", self.scritto("#warnings"))
        self.assertIn(FUORI_GRIGLIA, self.scritto("#warnings"))
        self.assertEqual(n.js("return window.marcaDellaProva"), "no reload")
        self.assertEqual(n.js("return [document.getElementById('plan').dataset.view, "
                              "document.getElementById('bands').dataset.view]"), vista)
        self.assertFalse(self.visibile("messages"))

        compilazione = int(n.js("return document.body.dataset.compilation"))
        salva(self.treno, treno(seconda="Valle Nuova", segnali=(SEGNALE, FUORI_GRIGLIA, ALTRO_SEGNALE)))
        self.attendi(f"Number(document.body.dataset.compilation) > {compilazione} && "
                     "!document.getElementById('messages').hidden", "the problem's message")
        messaggi = self.scritto("#messages")
        self.assertIn("Corta_Breve-.txt:7: error 16 at 650 m: signal on a cell already taken", messaggi)
        self.assertIn(ALTRO_SEGNALE, messaggi)
        self.assertIn("scenario explain 16", messaggi)
        self.assertIn("last good compilation", self.scritto("#messages-title"))
        # Over the last good drawing, the view as the reader left it.
        self.assertTrue(self.visibile("drawing"))
        self.assertIn("Valle Nuova", self.scritto("#station-list"))
        self.assertEqual(n.js("return [document.getElementById('plan').dataset.view, "
                              "document.getElementById('bands').dataset.view]"), vista)
        self.assertEqual(n.js("return window.marcaDellaProva"), "no reload")
        if os.environ.get("SCHERMATA"):
            n.d.save_screenshot(os.environ["SCHERMATA"])

        # Nothing asked for over the network but the page and its stream (the
        # browser's own pages, and the data: images it draws them with, reach
        # none); nothing said on the console.
        chieste = sorted(set(u for u in richieste(n) if not u.startswith(("chrome", "data:"))))
        self.assertEqual(chieste, [self.s.indirizzo, self.s.indirizzo + "events"])
        self.assertEqual([v for v in n.d.get_log("browser") if v["level"] in ("SEVERE", "WARNING")], [])
        self.assertEqual(self.s.ferma(), 0)
        self.assertTrue(self.s.testo_errori().endswith("scenario: stopped watching\n"))
        self.assertEqual([f for f in os.listdir(self.dir) if f.endswith("~")], [])

    def nulla_di_traverso(self, sezione):
        """At every width from 1000 px up: the page never scrolls sideways, and
        every row of the section's messages is seen whole inside its panel."""
        n = self.n
        for larghezza in (1000, 1280, 1920):
            with self.subTest(sezione=sezione, larghezza=larghezza):
                n.d.set_window_size(larghezza, 900)
                self.attendi(f"window.innerWidth === {larghezza}", "the window's new width")
                misure = n.js("""
                    var d = document.documentElement, s = document.getElementById(arguments[0]).getBoundingClientRect();
                    return {pagina: d.scrollWidth, finestra: d.clientWidth, righe: Array.from(
                        document.querySelectorAll('#' + arguments[0] + ' li')).map(function (li) {
                            var r = li.getBoundingClientRect(), pre = li.querySelector('pre');
                            return {destra: r.right, sezione: s.right, pre: pre ? pre.scrollWidth - pre.clientWidth : 0};
                        })};""", sezione)
                self.assertLessEqual(misure["pagina"], misure["finestra"])
                self.assertTrue(misure["righe"])
                for r in misure["righe"]:
                    self.assertLessEqual(r["destra"], r["sezione"] + 0.5)
                    self.assertLessEqual(r["pre"], 0)

    def test_long_messages_wrap_inside_their_panels(self):
        n = self.avvia(treno(segnali=(SEGNALE, LUNGA)))
        self.assertTrue(self.visibile("warnings"))
        avviso = self.scritto("#warnings")
        self.assertIn("Corta_Breve-.txt:6: warning:", avviso)
        self.assertIn(LUNGA, avviso.replace("\n", ""))
        # The field the column points at is marked in the row itself.
        self.assertEqual(n.js("return document.querySelector('#warnings mark.caret').textContent"), LUNGA.split(",")[0])
        self.nulla_di_traverso("warnings")
        if os.environ.get("SCHERMATE"):
            n.d.set_window_size(1000, 900)
            n.d.save_screenshot(os.path.join(os.environ["SCHERMATE"], "avvisi_a_capo_1000px.png"))

        # An error whose column is past its row's end marks a blank after the
        # row, and the page goes on drawing.
        compilazione = int(n.js("return document.body.dataset.compilation"))
        salva(self.treno, treno(segnali=(SEGNALE, LUNGA), coda=(TRONCA,)))
        self.attendi(f"Number(document.body.dataset.compilation) > {compilazione} && "
                     "!document.getElementById('messages').hidden", "the problem's message")
        self.assertIn("Corta_Breve-.txt:7: error 25", self.scritto("#messages"))
        self.assertEqual(n.js("var m = document.querySelector('#messages mark.caret'); "
                              "return [m.previousSibling.textContent, m.textContent]"), [TRONCA, " "])
        self.nulla_di_traverso("messages")
        self.assertEqual([v for v in n.d.get_log("browser") if v["level"] in ("SEVERE", "WARNING")], [])

    def test_messages_alone_until_a_first_good_compilation(self):
        n = self.avvia(treno(segnali=(SEGNALE, ALTRO_SEGNALE)))
        self.assertTrue(self.visibile("messages"))
        self.assertFalse(self.visibile("drawing"))
        self.assertIn("Corta_Breve-.txt:6: error 16 at 650 m", self.scritto("#messages"))
        salva(self.treno, treno())
        self.attendi("!document.getElementById('drawing').hidden", "the first drawing")
        self.assertFalse(self.visibile("messages"))
        self.assertIn("Monte Alto", self.scritto("#station-list"))
        self.assertEqual(n.js("return performance.getEntriesByType('navigation').length"), 1)

    def test_another_site_holds_no_stream_open_and_no_frame(self):
        # A page of another site (localhost is another site than 127.0.0.1),
        # and one of the same site on another port, each framing serve's page
        # and its stream and asking for the stream from its script: serve
        # answers every stream request 403, and the browser shows serve in no
        # frame.
        salva(self.linea, LINEA)
        salva(self.treno, treno())
        self.s = servizio(self.dir)
        serve = self.s.indirizzo
        altra = ("<!doctype html><title>another site</title>"
                 f"<iframe src='{serve}events'></iframe><iframe src='{serve}'></iframe>"
                 f"<script>var f = new EventSource('{serve}events');"
                 "window.esito = 'waiting'; f.onerror = function () { window.esito = f.readyState; };"
                 "</script>").encode()

        class pagina_altrui(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(altra)))
                self.end_headers()
                self.wfile.write(altra)

            def log_message(self, *argomenti):
                pass

        altro_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), pagina_altrui)
        threading.Thread(target=altro_server.serve_forever, daemon=True).start()
        # A stream held open in a frame would keep the page loading for ever.
        self.n.d.set_page_load_timeout(20)
        try:
            for origine in ("localhost", "127.0.0.1"):
                self.n.d.get_log("performance")
                self.n.d.get_log("browser")
                self.n.d.get(f"http://{origine}:{altro_server.server_address[1]}/")
                self.attendi("window.esito === EventSource.CLOSED", f"{origine}: the stream refused")
                stati = self.stati_ricevuti()
                # Both the framed stream and the script's, refused.
                self.assertEqual(stati.get(serve + "events"), [403, 403], f"{origine}: {stati}")
                # serve's own page came, but no frame shows it.
                self.assertEqual(stati.get(serve), [200], f"{origine}: {stati}")
                console = [v["message"] for v in self.n.d.get_log("browser")]
                self.assertTrue([v for v in console if f"Framing '{serve}' violates" in v and
                                 "\"frame-ancestors 'none'\"" in v], f"{origine}: {console}")
        finally:
            altro_server.shutdown()
            altro_server.server_close()
        self.assertEqual(self.s.ferma(), 0)

    def stati_ricevuti(self):
        """The status of every answer the browser received, by URL, as its
        network log says (answers it refused to show to the page included)."""
        # The browser may log an answer's details before the request they
        # belong to, so the requests are gathered first and the answers
        # matched to them after.
        voci = [json.loads(v["message"])["message"] for v in self.n.d.get_log("performance")]
        richieste_fatte = {m["params"]["requestId"]: m["params"]["request"]["url"]
                           for m in voci if m["method"] == "Network.requestWillBeSent"}
        stati = {}
        for m in voci:
            if m["method"] == "Network.responseReceivedExtraInfo":
                url = richieste_fatte.get(m["params"]["requestId"])
                stati.setdefault(url, []).append(m["params"]["statusCode"])
        return stati


if __name__ == "__main__":
    unittest.main(verbosity=2)
