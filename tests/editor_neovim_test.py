#!/usr/bin/python3
# `scenario lsp` in a real editor: Debian's Neovim, headless, starts it with
# its own language client and opens a train description (Windows-1252, CR LF)
# whose row holds a fault after à and €; tests/editor_neovim.lua checks the
# diagnostic's place, the edit that mends it, hover, completion and
# formatting, and writes a transcript, printed here.
#
#   SCENARIO=build/scenario /usr/bin/python3 tests/editor_neovim_test.py

import os
import shutil
import subprocess
import sys
import tempfile

SCENARIO = os.path.abspath(os.environ.get("SCENARIO", "build/scenario"))
QUI = os.path.dirname(os.path.abspath(__file__))


def main():
    nvim = shutil.which("nvim")
    if nvim is None:
        print("editor_neovim_test: nvim is not installed (tools/setup-editor installs it)", file=sys.stderr)
        return 1
    cartella = tempfile.mkdtemp(prefix="editor_test_")
    try:
        subprocess.run([SCENARIO, "sources", cartella], check=True, capture_output=True)
        treno = os.path.join(cartella, "Valmorana_Corsola-.txt")
        with open(treno, "rb") as f:
            righe = f.read().decode("cp1252").split("\r\n")
        # The first speed row, its keyword field after à and €, its speed not a number.
        prima = next(i for i, r in enumerate(righe) if r.startswith("velocita"))
        righe[prima] = "città€ velocita, 0, 15x"
        with open(treno, "wb") as f:
            f.write("\r\n".join(righe).encode("cp1252"))
        trascritto = os.path.join(cartella, "transcript.txt")
        ambiente = dict(os.environ, SCENARIO=SCENARIO, FILE=treno, TRASCRITTO=trascritto)
        r = subprocess.run(
            [nvim, "--headless", "-u", "NONE", "-i", "NONE", "-n", "--cmd", "set fileencodings=cp1252",
             "-c", "luafile " + os.path.join(QUI, "editor_neovim.lua")],
            env=ambiente, cwd=cartella, capture_output=True, text=True, timeout=120)
        if os.path.exists(trascritto):
            with open(trascritto, encoding="utf-8") as f:
                print(f.read(), end="")
        if r.returncode != 0:
            print(f"nvim exited with {r.returncode}\n{r.stdout}\n{r.stderr}", file=sys.stderr)
        return 0 if r.returncode == 0 and os.path.exists(trascritto) else 1
    finally:
        shutil.rmtree(cartella, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
