# Headless chromium driven by selenium, for the page's browser tests and the
# bench: a fresh profile each time, a fixed window, nothing in the background
# that would reach for the network (this machine's network is closed).
import json
import os
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

LARGHEZZA, ALTEZZA = 1400, 1000


class navigatore:
    def __init__(self, larghezza=LARGHEZZA, altezza=ALTEZZA):
        self.profilo = tempfile.mkdtemp(prefix="vista_profilo_")
        opzioni = webdriver.ChromeOptions()
        for a in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-extensions", "--hide-scrollbars", "--force-device-scale-factor=1",
                  f"--user-data-dir={self.profilo}", f"--window-size={larghezza},{altezza}"):
            opzioni.add_argument(a)
        opzioni.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        # The console, and every request the page makes, for the tests to read.
        opzioni.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.d = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=opzioni)

    def apri(self, pagina, attesa=20):
        """Opens a page from disk (or a URL) and waits for its first complete drawing."""
        url = pagina if "://" in pagina else "file://" + os.path.abspath(pagina)
        self.d.get(url)
        fine = time.time() + attesa
        while time.time() < fine:
            if self.d.execute_script("return document.body && document.body.dataset.ready === '1'"):
                return
            time.sleep(0.05)
        raise AssertionError(f"{url}: the page did not finish its first drawing in {attesa} s")

    def js(self, codice, *argomenti):
        return self.d.execute_script(codice, *argomenti)

    def passa_sopra(self, x, y):
        """Moves the mouse to a point of the window (CSS pixels from its top left
        corner), wherever the page is scrolled and however tall it is."""
        azioni = ActionBuilder(self.d)
        azioni.pointer_action.move_to_location(int(x), int(y))
        azioni.perform()

    def chiudi(self):
        try:
            self.d.quit()
        finally:
            shutil.rmtree(self.profilo, ignore_errors=True)


def richieste(n):
    """The URLs the page asked for, from the browser's own network log."""
    urls = []
    for voce in n.d.get_log("performance"):
        m = json.loads(voce["message"])["message"]
        if m["method"] == "Network.requestWillBeSent":
            urls.append(m["params"]["request"]["url"])
    return urls
