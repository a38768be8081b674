#!/usr/bin/env python3
# Whole-run measurements, side by side on the same machine in one run:
#   1. the installer in a fresh folder against cp of its six output files;
#   2. `scenario compile` of the embedded scenario and of generated lines of
#      10, 100 and 1000 km, each against cp of its three outputs;
#   3. `scenario decompile` of the embedded scenario and of the 1000 km line
#      against `scenario compile` of the same scenario, run by run in turn;
#   4. `scenario view` against `scenario plot` of the same compiled files, run
#      by run in turn, and both outputs in headless chromium (bench/misura-pagina):
#      the page's size, its time to a first complete drawing, its hover time;
#   5. `scenario serve` in headless chromium (bench/misura-servizio): from a save
#      of the train description to the open page showing the change;
#   6. `scenario lsp` driven as an editor drives it (bench/misura-lingua): from
#      a didChange to its publishDiagnostics, hover, the peak memory;
#   7. `scenario timetable` against `scenario dump` of the same compiled files
#      (the point table and the track cells), run by run in turn; with
#      --baseline, `scenario compile`, the installer and `scenario decompile`
#      of this build against the same of another build (an earlier commit's,
#      say), on the same inputs, run by run in turn;
#   8. the in-process benchmark program (with BM_decompila against BM_compila).
# Every timed run starts after a sync, so that no earlier run's dirty pages are
# being written back under it; the cases are measured round after round, each
# program beside its cp, and the figure is the median. Prints one table.
# Called by bench/run.

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

AQUI = os.path.dirname(os.path.abspath(__file__))


def esegui_misurato(argomenti, cartella):
    """Runs a program with no output; returns (wall seconds, cpu seconds, exit
    status). Spawned straight from here, so that nothing but the program is
    timed; the cpu time (user + system, from the kernel's own accounting) is
    the steadier figure when other work shares the machine."""
    nulla = os.open(os.devnull, os.O_RDWR)
    azioni = [(os.POSIX_SPAWN_DUP2, nulla, 0), (os.POSIX_SPAWN_DUP2, nulla, 1), (os.POSIX_SPAWN_DUP2, nulla, 2)]
    vecchia = os.getcwd()
    os.chdir(cartella)
    try:
        inizio = time.perf_counter_ns()
        pid = os.posix_spawnp(argomenti[0], argomenti, os.environ, file_actions=azioni)
        _, stato, uso = os.wait4(pid, 0)
        fine = time.perf_counter_ns()
    finally:
        os.chdir(vecchia)
        os.close(nulla)
    return (fine - inizio) / 1e9, uso.ru_utime + uso.ru_stime, os.waitstatus_to_exitcode(stato)


def picco_memoria(argomenti, cartella):
    """Peak resident memory of a run in KiB, under /usr/bin/time: a child spawned
    from this process would count this interpreter's pages until its exec."""
    misura = os.path.join(cartella, ".picco")
    subprocess.run(["/usr/bin/time", "-o", misura, "-f", "%M"] + argomenti, cwd=cartella,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(misura) as f:
        valore = int(f.read().split()[-1])
    os.remove(misura)
    return valore


def cartella_nuova(radice, nome):
    c = os.path.join(radice, nome)
    shutil.rmtree(c, ignore_errors=True)
    os.makedirs(c)
    return c


class confronto:
    """One program against cp of its outputs: how to run each, and the figures."""

    def __init__(self, nome, km, km_piano, dimensione):
        self.nome, self.km, self.km_piano, self.dimensione = nome, km, km_piano, dimensione
        self.tempi, self.picchi, self.tempi_cp, self.picchi_cp = [], [], [], []
        self.cpu, self.cpu_cp = [], []
        self.generata = False
        self.guasto = None
        self.prepara = lambda cartella: cartella
        self.comando = None
        self.file_da_copiare = []
        self.controlla = lambda cartella: None


def misura_programma(c, radice, primo):
    cartella = c.prepara(cartella_nuova(radice, "programma"))
    os.sync()
    t, cpu, codice = esegui_misurato(c.comando(cartella), cartella)
    if codice != 0 and c.guasto is None:
        c.guasto = f"exit status {codice}"
    if primo and codice == 0:
        c.controlla(cartella)
    c.tempi.append(t)
    c.cpu.append(cpu)
    shutil.rmtree(cartella)
    if primo:
        cartella = c.prepara(cartella_nuova(radice, "programma"))
        c.picchi.append(picco_memoria(c.comando(cartella), cartella))
        shutil.rmtree(cartella)


def misura_copia(c, radice, primo):
    cartella = cartella_nuova(radice, "copia")
    os.sync()
    t, cpu, _ = esegui_misurato(["cp"] + c.file_da_copiare + [cartella], cartella)
    c.tempi_cp.append(t)
    c.cpu_cp.append(cpu)
    shutil.rmtree(cartella)
    if primo:
        cartella = cartella_nuova(radice, "copia")
        c.picchi_cp.append(picco_memoria(["cp"] + c.file_da_copiare + [cartella], cartella))
        shutil.rmtree(cartella)


def misura_tutti(confronti, volte, radice):
    """Round after round, every case once, its program and its cp in turn
    (alternating which goes first): all the cases share the machine's changing
    load alike."""
    pronti = [c for c in confronti if c.guasto is None]
    for i in range(volte):
        for c in pronti:
            passi = (misura_programma, misura_copia) if i % 2 == 0 else (misura_copia, misura_programma)
            for passo in passi:
                passo(c, radice, i == 0)


def installatore(radice, build):
    eseguibile = os.path.join(build, "valmorana")
    riferimento = cartella_nuova(radice, "installatore_riferimento")
    shutil.copy2(eseguibile, riferimento)
    _, _, codice = esegui_misurato(["./valmorana"], riferimento)
    uscite = sorted(f for f in os.listdir(riferimento) if f != "valmorana")
    dimensione = sum(os.path.getsize(os.path.join(riferimento, f)) for f in uscite)
    c = confronto(f"installer ({len(uscite)} files)", 227.55, 234.55, dimensione)
    if codice != 0:
        errori = subprocess.run(["./valmorana"], cwd=riferimento, capture_output=True, text=True).stderr.strip()
        c.guasto = f"exit status {codice}: {errori.splitlines()[-1] if errori else ''}"
        return c
    atteso = {f: os.path.getsize(os.path.join(riferimento, f)) for f in uscite}

    def prepara(cartella):
        shutil.copy2(eseguibile, cartella)
        return cartella

    def controlla(cartella):
        trovati = {f: os.path.getsize(os.path.join(cartella, f)) for f in os.listdir(cartella) if f != "valmorana"}
        if trovati != atteso:
            c.guasto = "outputs differ from the reference run"

    c.prepara, c.comando, c.controlla = prepara, lambda cartella: ["./valmorana"], controlla
    c.file_da_copiare = [os.path.join(riferimento, f) for f in uscite]
    return c


def compilazione(radice, build, nome, km, linea, treno):
    scenario = os.path.join(build, "scenario")
    riferimento = cartella_nuova(radice, "compilato_" + nome.replace(" ", "_"))
    comando = lambda uscita: [scenario, "compile", linea, treno, "-o", uscita, "--quiet"]
    _, _, codice = esegui_misurato(comando(riferimento), radice)
    uscite = sorted(os.listdir(riferimento))
    dimensione = sum(os.path.getsize(os.path.join(riferimento, f)) for f in uscite)
    c = confronto(f"compile {nome}", km, km + 7, dimensione)
    if codice != 0 or not uscite:
        c.guasto = f"does not compile (exit status {codice})"
        return c
    c.comando = comando
    c.file_da_copiare = [os.path.join(riferimento, f) for f in uscite]
    return c


class decompilazione:
    """`scenario decompile` of a compiled scenario against `scenario compile` of
    its descriptions, measured run by run in turn: the ratio of the two."""

    def __init__(self, nome, build, linea, treno, riferimento, nome_linea, nome_treno):
        scenario = os.path.join(build, "scenario")
        self.nome = nome
        self.compila = lambda uscita: [scenario, "compile", linea, treno, "-o", uscita, "--quiet"]
        self.decompila = lambda uscita: [scenario, "decompile", nome_linea, nome_treno, riferimento, "-o", uscita]
        self.tempi = {"compile": [], "decompile": []}
        self.cpu = {"compile": [], "decompile": []}
        self.guasto = None


def misura_decompilazioni(casi, volte, radice):
    for i in range(volte):
        for c in casi:
            ordine = ("compile", "decompile") if i % 2 == 0 else ("decompile", "compile")
            for quale in ordine:
                cartella = cartella_nuova(radice, "decompilazione")
                os.sync()
                comando = c.compila(cartella) if quale == "compile" else c.decompila(cartella)
                t, cpu, codice = esegui_misurato(comando, cartella)
                if codice != 0 and c.guasto is None:
                    c.guasto = f"{quale}: exit status {codice}"
                c.tempi[quale].append(t)
                c.cpu[quale].append(cpu)
                shutil.rmtree(cartella)


class a_turno:
    """Two commands run by run in turn, each in a fresh folder: the ratio of the
    first to the second."""

    def __init__(self, nome, primo, secondo, comando_primo, comando_secondo):
        self.nome, self.primo, self.secondo = nome, primo, secondo
        self.comandi = {primo: comando_primo, secondo: comando_secondo}
        self.tempi = {primo: [], secondo: []}
        self.cpu = {primo: [], secondo: []}
        self.guasto = None


def misura_a_turno(casi, volte, radice, stati_accettati=(0,)):
    for i in range(volte):
        for c in casi:
            for quale in ((c.primo, c.secondo) if i % 2 == 0 else (c.secondo, c.primo)):
                cartella = cartella_nuova(radice, "a_turno")
                os.sync()
                t, cpu, codice = esegui_misurato(c.comandi[quale](cartella), cartella)
                if codice not in stati_accettati and c.guasto is None:
                    c.guasto = f"{quale}: exit status {codice}"
                c.tempi[quale].append(t)
                c.cpu[quale].append(cpu)
                shutil.rmtree(cartella)


def stampa_a_turno(titolo, casi, spiegazione):
    if not casi:
        return []
    secondo = casi[0].secondo
    righe = [f"{titolo:<26}{'wall ms':>9}{secondo[:9]:>9}{'ratio':>7}{'cpu ms':>9}{secondo[:9]:>9}{'ratio':>7}"]
    for c in casi:
        if c.guasto:
            righe.append(f"{c.nome:<26}  {c.guasto}")
            continue
        t, ts = (statistics.median(c.tempi[q]) * 1e3 for q in (c.primo, c.secondo))
        u, us = (statistics.median(c.cpu[q]) * 1e3 for q in (c.primo, c.secondo))
        righe.append(f"{c.nome:<26}{t:9.2f}{ts:9.2f}{t / ts:7.2f}{u:9.2f}{us:9.2f}{u / us:7.2f}")
    righe.append("  " + spiegazione)
    return righe


def orari(build, casi):
    """`scenario timetable` of compiled files against `scenario dump` of the two
    files it reads; casi: (name, folder, line name, train name)."""
    scenario = os.path.join(build, "scenario")
    return [a_turno(nome, "timetable", "dump",
                    lambda uscita, c=cartella, l=linea, t=treno: [scenario, "timetable", l, t, c],
                    lambda uscita, c=cartella, l=linea, t=treno: [scenario, "dump", os.path.join(c, f"{l}_{t}.sim"),
                                                                   os.path.join(c, f"{l}_{t}.dat")])
            for nome, cartella, linea, treno in casi]


def compilazioni_di_riferimento(build, riferimento, casi):
    """`scenario compile` of this build against the same of another build;
    casi: (name, line description, train description)."""
    questo, quello = os.path.join(build, "scenario"), os.path.join(riferimento, "scenario")
    return [a_turno(f"compile {nome}", "this", "baseline",
                    lambda uscita, l=linea, t=treno: [questo, "compile", l, t, "-o", uscita, "--quiet"],
                    lambda uscita, l=linea, t=treno: [quello, "compile", l, t, "-o", uscita, "--quiet"])
            for nome, linea, treno in casi]


def installatore_e_decompilazioni_di_riferimento(build, riferimento, compilati):
    """The installer and `scenario decompile` of this build against the same
    of another build: the installer copied into a fresh folder (before the
    clock starts) and run there; decompile of the same compiled files, this
    build's, into a fresh folder; compilati: (name, folder, line name, train
    name)."""
    def installatore_in(cartella_build):
        def comando(uscita):
            shutil.copy2(os.path.join(cartella_build, "valmorana"), uscita)
            return ["./valmorana"]
        return comando

    casi = [a_turno("installer", "this", "baseline", installatore_in(build), installatore_in(riferimento))]
    for nome, cartella, linea, treno in compilati:
        casi.append(a_turno(f"decompile {nome}", "this", "baseline",
                            *(lambda uscita, s=os.path.join(b, "scenario"), c=cartella, l=linea, t=treno:
                              [s, "decompile", l, t, c, "-o", uscita] for b in (build, riferimento))))
    return casi


def stampa_decompilazioni(casi):
    righe = [f"{'decompile vs compile':<22}{'wall ms':>9}{'compile':>9}{'ratio':>7}{'cpu ms':>9}{'compile':>9}{'ratio':>7}"]
    for c in casi:
        if c.guasto:
            righe.append(f"{c.nome:<22}  {c.guasto}")
            continue
        t, tc = (statistics.median(c.tempi[q]) * 1e3 for q in ("decompile", "compile"))
        u, uc = (statistics.median(c.cpu[q]) * 1e3 for q in ("decompile", "compile"))
        righe.append(f"{c.nome:<22}{t:9.2f}{tc:9.2f}{t / tc:7.2f}{u:9.2f}{uc:9.2f}{u / uc:7.2f}")
    righe.append("  decompile: the compiled files read, the descriptions written and compiled back in memory and"
                 " compared; compile: the descriptions compiled and the files written; medians, run in turn")
    return righe


class vista:
    """`scenario view` of a compiled scenario against `scenario plot` of the
    same files, run by run in turn; then both outputs in headless chromium."""

    def __init__(self, nome, build, cartella, nome_linea, nome_treno, descrizioni=None):
        scenario = os.path.join(build, "scenario")
        self.nome = nome
        extra = ["--descriptions", *descrizioni] if descrizioni else []
        self.comandi = {
            "view": lambda uscita: [scenario, "view", nome_linea, nome_treno, cartella, "-o", uscita, "--force"] + extra,
            "plot": lambda uscita: [scenario, "plot", nome_linea, nome_treno, cartella, "-o", uscita],
        }
        self.tempi = {"view": [], "plot": []}
        self.cpu = {"view": [], "plot": []}
        self.dimensioni = {}
        self.uscite = {}
        self.guasto = None
        self.navigatore = None


def misura_viste(casi, volte, radice):
    for i in range(volte):
        for c in casi:
            for quale in (("view", "plot") if i % 2 == 0 else ("plot", "view")):
                cartella = cartella_nuova(radice, "vista")
                uscita = os.path.join(cartella, "pagina." + ("html" if quale == "view" else "svg"))
                os.sync()
                t, cpu, codice = esegui_misurato(c.comandi[quale](uscita), cartella)
                if codice != 0 and c.guasto is None:
                    c.guasto = f"{quale}: exit status {codice}"
                c.tempi[quale].append(t)
                c.cpu[quale].append(cpu)
                if i == 0 and codice == 0:
                    conservata = os.path.join(radice, f"{c.nome.replace(' ', '_').replace(',', '')}_{quale}" +
                                              os.path.splitext(uscita)[1])
                    shutil.copy(uscita, conservata)
                    c.uscite[quale] = conservata
                    c.dimensioni[quale] = os.path.getsize(uscita)
                shutil.rmtree(cartella)
    # The browser's part, with Debian's python and selenium (tools/setup-browser).
    misuratore = os.path.join(AQUI, "misura-pagina")
    pagine = [c.uscite["view"] for c in casi if "view" in c.uscite]
    svg = [c.uscite["plot"] for c in casi if "plot" in c.uscite]
    r = subprocess.run(["/usr/bin/python3", misuratore, "--runs", str(max(3, volte // 3)), *pagine, "--svg", *svg],
                       capture_output=True, text=True)
    if r.returncode != 0:
        righe = (r.stderr.strip() or "failed").splitlines()
        return f"not measured in the browser: {righe[-1]}"
    misure = json.loads(r.stdout)
    for c in casi:
        c.navigatore = {q: misure.get(c.uscite.get(q), {}) for q in ("view", "plot")}
    return None


def stampa_viste(casi, errore_navigatore):
    def mediana(v):
        return statistics.median(v) if v else float("nan")

    righe = [f"{'view vs plot':<24}{'MB page':>8}{'svg':>6}{'wall ms':>9}{'plot':>7}{'ratio':>7}{'cpu ms':>8}"
             f"{'plot':>7}{'ratio':>7}{'load ms':>9}{'svg':>6}{'hover ms':>10}{'max':>6}{'frame ms':>10}{'max':>6}"]
    for c in casi:
        if c.guasto:
            righe.append(f"{c.nome:<24}  {c.guasto}")
            continue
        t, tp = (mediana(c.tempi[q]) * 1e3 for q in ("view", "plot"))
        u, up = (mediana(c.cpu[q]) * 1e3 for q in ("view", "plot"))
        riga = (f"{c.nome:<24}{c.dimensioni['view'] / 1e6:8.2f}{c.dimensioni['plot'] / 1e6:6.2f}{t:9.1f}{tp:7.1f}"
                f"{t / tp:7.2f}{u:8.1f}{up:7.1f}{u / up:7.2f}")
        if c.navigatore:
            v, p = c.navigatore["view"], c.navigatore["plot"]
            gestore = v.get("bands_hover_ms", []) + v.get("plan_hover_ms", [])
            quadro = v.get("bands_frame_ms", []) + v.get("plan_frame_ms", [])
            riga += (f"{mediana(v.get('load_ms', [])):9.0f}{mediana(p.get('load_ms', [])):6.0f}"
                     f"{mediana(gestore):10.2f}{max(gestore, default=float('nan')):6.1f}"
                     f"{mediana(quadro):10.2f}{max(quadro, default=float('nan')):6.1f}")
        righe.append(riga)
    if errore_navigatore:
        righe.append(f"  {errore_navigatore}")
    righe.append("  the page of view (MB page) and the SVG of plot (svg) of the same compiled files; wall and cpu:"
                 " medians of the whole runs, in turn; load ms: headless chromium, from the start of loading to the"
                 " page's first complete drawing (the SVG: to its load event); hover ms: the pointer's handler over"
                 " the bands and the plan, 30 places each; frame ms: from the pointer's event to the frame that"
                 " shows the answer (headless frames come at most every 16.7 ms). Budgets: a page of at most 3 MB,"
                 " drawn in at most 1 s, hover under 16 ms")
    return righe


def misura_servizio(build, casi, volte):
    """serve on each case (NAME, LINE_FILE, TRAIN_FILE): the milliseconds from
    each save to the page showing it; an error's text instead when it could
    not be measured."""
    argomenti = [x for c in casi for x in c]
    r = subprocess.run(["/usr/bin/python3", os.path.join(AQUI, "misura-servizio"), "--scenario",
                        os.path.join(build, "scenario"), "--runs", str(max(5, volte)), *argomenti],
                       capture_output=True, text=True)
    if r.returncode != 0:
        return None, "not measured in the browser: " + ((r.stderr.strip() or "failed").splitlines()[-1])
    return json.loads(r.stdout), None


def stampa_servizio(misure, errore):
    righe = [f"{'serve':<24}{'saves':>6}{'save to page ms':>17}{'min':>7}{'max':>7}"]
    for nome, tempi in (misure or {}).items():
        righe.append(f"{nome:<24}{len(tempi):6d}{statistics.median(tempi):17.0f}{min(tempi):7.0f}{max(tempi):7.0f}")
    if errore:
        righe.append(f"  {errore}")
    righe.append("  headless chromium on serve's page: from the rename that saves the train description (a"
                 " station's new name) to the second frame after the page marks that compilation as shown;"
                 " the median, the least and the most of the saves. Budget: at most 1 s")
    return righe


def misura_lingua(build, casi):
    """scenario lsp driven as an editor drives it (bench/misura-lingua): per
    case, the milliseconds from each didChange to its publishDiagnostics,
    hover's answer times and the peak memory; an error's text instead."""
    argomenti = [x for c in casi for x in c]
    r = subprocess.run(["/usr/bin/python3", os.path.join(AQUI, "misura-lingua"), "--scenario",
                        os.path.join(build, "scenario"), *argomenti], capture_output=True, text=True)
    if r.returncode != 0:
        return None, "not measured: " + ((r.stderr.strip() or "failed").splitlines()[-1])
    return json.loads(r.stdout), None


def stampa_lingua(misure, errore):
    righe = [f"{'lsp':<24}{'edits':>6}{'edit to diagnostics ms':>24}{'max':>8}{'hover ms':>10}{'peak MiB':>10}"]
    budget = {"embedded": 10, "1000 km": 50}
    for nome, m in (misure or {}).items():
        mediana = statistics.median(m["edits"])
        righe.append(f"{nome:<24}{len(m['edits']):6d}{mediana:24.2f}{max(m['edits']):8.1f}"
                     f"{statistics.median(m['hovers']):10.3f}{m['peak_kb'] / 1024:10.1f}"
                     f"   budget {budget.get(nome, 50)} ms: {'within' if mediana <= budget.get(nome, 50) else 'OVER'}")
        if "peak_kb_long" in m:
            righe.append(f"  {nome}: peak memory {m['peak_kb_100'] / 1024:.1f} MiB after 100 edits, "
                         f"{m['peak_kb_long'] / 1024:.1f} MiB after {m['edits_long']:,} edits")
    if errore:
        righe.append(f"  {errore}")
    righe.append("  scenario lsp driven as an editor drives it: the train open, its line read from disk; each edit"
                 " (a station's minutes changed, then put back) timed from its didChange to its publishDiagnostics;"
                 " the median and the most. Budgets: at most 10 ms median for the embedded scenario, 50 ms for the"
                 " 1000 km line; hover at most 5 ms; peak memory at most 64 MiB, the same after 10,000 edits as"
                 " after 100")
    return righe


def banco_prova(build, radice, linee):
    """The in-process benchmarks: all on the 1000 km line, and the whole
    compilation on each generated line to show its cost per km."""
    programma = os.path.join(build, "valmorana_bench")
    if not os.path.exists(programma):
        return None, "valmorana_bench not built (Google Benchmark missing?)"
    risultati = []
    for nome, (km, linea, treno, tutto) in linee.items():
        filtro = "." if tutto else "BM_compila$|BM_compila_e_scrivi$|BM_decompila$|BM_controllo_orario$"
        uscita = os.path.join(radice, f"banco_{km}.json")
        subprocess.run([programma, f"--benchmark_filter={filtro}", "--benchmark_format=json",
                        f"--benchmark_out={uscita}", "--benchmark_out_format=json", linea, treno],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(uscita) as f:
            for b in json.load(f)["benchmarks"]:
                b["linea_km"] = km
                risultati.append(b)
    return risultati, None


def leggibile_rate(b):
    if "bytes_per_second" in b and b["bytes_per_second"] > 0:
        return f"{b['bytes_per_second'] / 1e6:9.1f} MB/s"
    if "items_per_second" in b:
        unita = "cells/s" if "passata" in b["name"] else "metres/s"
        return f"{b['items_per_second'] / 1e6:9.1f} M {unita}"
    return ""


def in_ms(b, chiave):
    fattore = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[chiave] * fattore


def stampa(confronti, banco, errore_banco, volte, radice):
    righe = []
    scrivi = righe.append
    carico = os.getloadavg()
    modello = ""
    try:
        with open("/proc/cpuinfo") as f:
            modello = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "")
    except OSError:
        pass
    fs = subprocess.run(["findmnt", "-no", "FSTYPE", "-T", radice], capture_output=True, text=True).stdout.strip()
    scrivi(f"machine: nproc {os.cpu_count()} ({modello}), {platform.system()} {platform.release()}, "
           f"work folder on {fs}, load average {carico[0]:.2f} at the end")
    scrivi(f"conditions: warm page cache (inputs and programs read before), outputs not synced inside the timing, "
           f"a sync before every timed run, median of {volte} rounds over all cases, program and cp alternating")
    scrivi("")
    scrivi(f"{'whole runs':<22}{'MB out':>7}{'wall ms':>9}{'cp':>7}{'ratio':>7}{'cpu ms':>9}{'cp':>7}"
           f"{'ratio':>7}{'peak MiB':>10}{'cp':>6}{'cpu ms/km':>11}{'net ms/km':>11}{'step ms/km':>12}")
    precedente = None  # (km of plan, cpu ms) of the generated line before
    for c in confronti:
        if c.guasto and not c.tempi:
            scrivi(f"{c.nome:<22}  {c.guasto}")
            continue
        t, tc = statistics.median(c.tempi) * 1e3, statistics.median(c.tempi_cp) * 1e3
        u, uc = statistics.median(c.cpu) * 1e3, statistics.median(c.cpu_cp) * 1e3
        picco, picco_cp = max(c.picchi) / 1024, max(c.picchi_cp) / 1024
        nota = f"  {c.guasto}" if c.guasto else ""
        passo = ""
        if c.generata:
            if precedente is not None:
                passo = f"{(u - precedente[1]) / (c.km_piano - precedente[0]):12.4f}"
            precedente = (c.km_piano, u)
        scrivi(f"{c.nome:<22}{c.dimensione / 1e6:7.2f}{t:9.2f}{tc:7.2f}{t / tc:7.2f}{u:9.2f}{uc:7.2f}{u / uc:7.2f}"
               f"{picco:10.1f}{picco_cp:6.1f}{u / c.km:11.4f}{(u - uc) / c.km_piano:11.4f}{passo}{nota}")
    scrivi("  wall and cpu (user + system) are medians of the runs; ratio: program / cp of its outputs;")
    scrivi("  cpu ms/km: per km of line; net ms/km: (cpu - cp cpu) per km of plan, the line + 7 km;")
    scrivi("  step ms/km: growth of the program's cpu per km of plan from the generated line before, the cost of"
           " each further km once the run's fixed cost (its start, opening and creating files) is paid")
    scrivi("")
    if banco is None:
        scrivi(f"in process: {errore_banco}")
        return righe
    scrivi(f"{'in process (Google Benchmark)':<44}{'line km':>8}{'real ms':>10}{'cpu ms':>10}{'rate (cpu)':>20}"
           f"{'cpu ms/km':>11}{'step ms/km':>12}")
    precedenti = {}  # name -> (km of plan, cpu ms) on the line before
    for b in banco:
        if b.get("error_occurred"):
            scrivi(f"{b['name']:<44}{b['linea_km']:>8}  {b.get('error_message', 'failed')}")
            continue
        per_km = passo = ""
        if b["name"] in ("BM_compila", "BM_compila_e_scrivi"):
            km_piano, cpu = b["linea_km"] + 7, in_ms(b, "cpu_time")
            per_km = f"{cpu / km_piano:11.4f}"
            if b["name"] in precedenti:
                prima = precedenti[b["name"]]
                passo = f"{(cpu - prima[1]) / (km_piano - prima[0]):12.4f}"
            precedenti[b["name"]] = (km_piano, cpu)
        elif b["name"].startswith("BM_disegna_metri"):
            km = int(b["name"].split("km:")[1].split("/")[0])
            per_km = f"{in_ms(b, 'cpu_time') / (km + 7):11.4f}"
        sulla_linea = b["name"] in ("BM_compila", "BM_compila_e_scrivi", "BM_passata_finale", "BM_controllo_orario") or \
            b["name"].startswith("BM_scrivi")
        km_linea = b["linea_km"] if sulla_linea else ""
        scrivi(f"{b['name']:<44}{km_linea:>8}{in_ms(b, 'real_time'):10.3f}{in_ms(b, 'cpu_time'):10.3f}"
               f"{leggibile_rate(b):>20}{per_km}{passo}")
    for riferimento in ("BM_compila", "BM_compila_e_scrivi"):
        compilazioni = {b["linea_km"]: b for b in banco if b["name"] == riferimento and not b.get("error_occurred")}
        for b in banco:
            if b["name"] in ("BM_decompila", "BM_controllo_orario") and not b.get("error_occurred") and \
                    b["linea_km"] in compilazioni:
                rapporto = in_ms(b, "cpu_time") / in_ms(compilazioni[b["linea_km"]], "cpu_time")
                scrivi(f"{b['name'] + ' / ' + riferimento + ' (cpu)':<44}{b['linea_km']:>8}{rapporto:10.3f}")
    scrivi("  BM_disegna_metri: drawing a plan of km + 7 km, straight (curve:0) or turning (curve:1); BM_compila"
           " (reading, plan stretches, pass, header; no files) and BM_compila_e_scrivi (the same, then the three"
           " files written) on each line, and BM_controllo_orario (the timetable check compile adds) beside them;"
           " the other rows on the 1000 km line. cpu ms/km: per km of plan; step ms/km:"
           " growth per km of plan from the line before, the cost of each further km")
    return righe


def stampa_orari(casi):
    return stampa_a_turno("timetable vs dump", casi,
                          "timetable: the point table and cells read, the slowdowns paired, every leg checked and the "
                          "table printed; dump: the same two files decoded and printed; medians, run in turn")


def stampa_riferimento(casi, riferimento):
    if not casi:
        return []
    return stampa_a_turno("this build vs baseline", casi,
                          f"this: this build's programs, compile with the timetable check; baseline: {riferimento}'s; "
                          "the same inputs, medians, run in turn") + [""]


def solo_orario(build, args, radice, embedded, generatore):
    """The timetable's figures alone: both compiled scenarios written once,
    then timetable against dump and, with --baseline, compile against the
    other build's."""
    cartella = os.path.join(radice, "linea1000")
    subprocess.run([generatore, "1000", cartella, "Linea1000"], check=True)
    linea, treno = os.path.join(cartella, "Linea1000_linea.txt"), os.path.join(cartella, "Linea1000_Treno-.txt")
    scenario = os.path.join(build, "scenario")
    compilati = {}
    for nome, l, t in (("embedded", os.path.join(embedded, "Valmorana_linea.txt"), os.path.join(embedded, "Valmorana_Corsola-.txt")),
                       ("1000 km", linea, treno)):
        compilati[nome] = cartella_nuova(radice, "compilato_" + nome.replace(" ", "_"))
        subprocess.run([scenario, "compile", l, t, "-o", compilati[nome], "--quiet"], check=True)
    tabelle = orari(build, [("embedded", compilati["embedded"], "Valmorana", "Corsola"),
                            ("1000 km", compilati["1000 km"], "Linea1000", "Treno")])
    di_riferimento = compilazioni_di_riferimento(build, os.path.abspath(args.baseline), [
        ("embedded", os.path.join(embedded, "Valmorana_linea.txt"), os.path.join(embedded, "Valmorana_Corsola-.txt")),
        ("1000 km", linea, treno)]) + installatore_e_decompilazioni_di_riferimento(
        build, os.path.abspath(args.baseline), [("embedded", compilati["embedded"], "Valmorana", "Corsola"),
                                                ("1000 km", compilati["1000 km"], "Linea1000", "Treno")]) \
        if args.baseline else []
    misura_a_turno(tabelle + di_riferimento, args.runs, radice)
    carico = os.getloadavg()
    return ([f"machine: nproc {os.cpu_count()}, load average {carico[0]:.2f} at the end; median of {args.runs} runs each",
             ""] + stampa_orari(tabelle) + [""] + stampa_riferimento(di_riferimento, args.baseline))


def main():
    parser = argparse.ArgumentParser(description="whole-run and in-process measurements")
    parser.add_argument("--build", default="build", help="folder with valmorana, scenario, valmorana_bench")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--work", help="work folder (default: a new temporary folder, removed at the end)")
    parser.add_argument("--baseline", help="another build's folder: its compile, installer and decompile measured against this one's")
    parser.add_argument("--only", choices=("all", "timetable"), default="all",
                        help="timetable: only the timetable against dump, and compile, installer and decompile against --baseline")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    radice = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="valmorana_run_")
    os.makedirs(radice, exist_ok=True)
    try:
        generatore = os.path.join(AQUI, "generate-line")
        linee = {}
        embedded = os.path.join(radice, "embedded")
        subprocess.run([os.path.join(build, "scenario"), "sources", embedded], check=True)
        if args.only == "timetable":
            print("\n".join(solo_orario(build, args, radice, embedded, generatore)))
            return
        confronti = [installatore(radice, build)]
        confronti.append(compilazione(radice, build, "embedded", 227.55,
                                      os.path.join(embedded, "Valmorana_linea.txt"),
                                      os.path.join(embedded, "Valmorana_Corsola-.txt")))
        for km in (10, 100, 1000):
            cartella = os.path.join(radice, f"linea{km}")
            subprocess.run([generatore, str(km), cartella, f"Linea{km}"], check=True)
            linea = os.path.join(cartella, f"Linea{km}_linea.txt")
            treno = os.path.join(cartella, f"Linea{km}_Treno-.txt")
            linee[km] = (km, linea, treno, km == 1000)
            confronti.append(compilazione(radice, build, f"{km} km", km, linea, treno))
            confronti[-1].generata = True
        misura_tutti(confronti, args.runs, radice)
        decompilazioni = [
            decompilazione("embedded", build, os.path.join(embedded, "Valmorana_linea.txt"),
                           os.path.join(embedded, "Valmorana_Corsola-.txt"),
                           os.path.join(radice, "compilato_embedded"), "Valmorana", "Corsola"),
            decompilazione("1000 km", build, linee[1000][1], linee[1000][2],
                           os.path.join(radice, "compilato_1000_km"), "Linea1000", "Treno"),
        ]
        misura_decompilazioni(decompilazioni, args.runs, radice)
        viste = [
            vista("embedded", build, os.path.join(radice, "compilato_embedded"), "Valmorana", "Corsola"),
            vista("1000 km", build, os.path.join(radice, "compilato_1000_km"), "Linea1000", "Treno"),
            vista("1000 km, rows linked", build, os.path.join(radice, "compilato_1000_km"), "Linea1000", "Treno",
                  [linee[1000][1], linee[1000][2]]),
        ]
        errore_navigatore = misura_viste(viste, args.runs, radice)
        servito, errore_servizio = misura_servizio(build, [
            ("embedded", os.path.join(embedded, "Valmorana_linea.txt"), os.path.join(embedded, "Valmorana_Corsola-.txt")),
            ("1000 km", linee[1000][1], linee[1000][2]),
        ], args.runs)
        tabelle = orari(build, [("embedded", os.path.join(radice, "compilato_embedded"), "Valmorana", "Corsola"),
                                ("1000 km", os.path.join(radice, "compilato_1000_km"), "Linea1000", "Treno")])
        misura_a_turno(tabelle, args.runs, radice)
        di_riferimento = compilazioni_di_riferimento(build, os.path.abspath(args.baseline), [
            ("embedded", os.path.join(embedded, "Valmorana_linea.txt"), os.path.join(embedded, "Valmorana_Corsola-.txt")),
            ("1000 km", linee[1000][1], linee[1000][2])]) + installatore_e_decompilazioni_di_riferimento(
            build, os.path.abspath(args.baseline),
            [("embedded", os.path.join(radice, "compilato_embedded"), "Valmorana", "Corsola"),
             ("1000 km", os.path.join(radice, "compilato_1000_km"), "Linea1000", "Treno")]) if args.baseline else []
        misura_a_turno(di_riferimento, args.runs, radice)
        lingua, errore_lingua = misura_lingua(build, [
            ("embedded", os.path.join(embedded, "Valmorana_linea.txt"), os.path.join(embedded, "Valmorana_Corsola-.txt")),
            ("1000 km", linee[1000][1], linee[1000][2]),
        ])
        banco, errore_banco = banco_prova(build, radice, linee)
        righe = stampa(confronti, banco, errore_banco, args.runs, radice)
        dopo_le_intere = [i for i, r in enumerate(righe) if r == ""][1] + 1  # after the whole runs' table
        print("\n".join(righe[:dopo_le_intere] + stampa_decompilazioni(decompilazioni) + [""] +
                        stampa_orari(tabelle) + [""] + stampa_riferimento(di_riferimento, args.baseline) +
                        stampa_viste(viste, errore_navigatore) + [""] + stampa_servizio(servito, errore_servizio) + [""] +
                        stampa_lingua(lingua, errore_lingua) + [""] +
                        righe[dopo_le_intere:]))
    finally:
        if not args.work:
            shutil.rmtree(radice, ignore_errors=True)


main()
