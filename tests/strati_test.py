#!/usr/bin/env python3
"""tools/check-layers against small trees of its own: an include that points up
or sideways fails the check at its line, one that points down passes, a test
file may reach any level, and a folder the README does not place is refused."""
import os
import subprocess
import sys
import tempfile

CONTROLLO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "check-layers")
README = """# Prova

## Layout

    level 1  src/basso        the bottom
    level 2  src/medio        beside vicino
    level 2  src/vicino       beside medio
    level 3  programs         the top

## After
    level 9  src/altro        not a level: outside the Layout section
"""

# (what the tree holds, the status expected, what the output must say)
CASI = [
    ({"src/medio/m.h": '#include "basso/b.h"\n'}, 0, "0 includes out of order"),
    ({"src/basso/b.cpp": '// x\n#include "medio/m.h"\n'}, 1,
     'src/basso/b.cpp:2: basso (level 1) includes medio (level 2), up: #include "medio/m.h"'),
    ({"src/medio/m.cpp": '#include "vicino/v.h"\n'}, 1, "medio (level 2) includes vicino (level 2), sideways"),
    ({"src/basso/b_test.cpp": '#include "medio/m.h"\n'}, 0, "0 includes out of order"),
    ({"programs/p.cpp": '#include "medio/m.h"\n#include <vector>\n#include "generato.h"\n'}, 0,
     "0 includes out of order"),
    ({"src/altro/a.h": "\n"}, 2, "src/altro/a.h: the folder altro has no level"),
]


def main():
    guasti = 0
    for file, atteso, detto in CASI:
        with tempfile.TemporaryDirectory() as radice:
            with open(os.path.join(radice, "README.md"), "w") as f:
                f.write(README)
            for d in ("src/basso", "src/medio", "src/vicino", "programs"):
                os.makedirs(os.path.join(radice, d), exist_ok=True)
            for nome, testo in file.items():
                os.makedirs(os.path.dirname(os.path.join(radice, nome)), exist_ok=True)
                with open(os.path.join(radice, nome), "w") as f:
                    f.write(testo)
            esito = subprocess.run([sys.executable, CONTROLLO, radice], capture_output=True, text=True)
            if esito.returncode != atteso or detto not in esito.stdout + esito.stderr:
                print(f"{sorted(file)}: status {esito.returncode} (expected {atteso}), output:\n"
                      f"{esito.stdout}{esito.stderr}expected to hold: {detto}")
                guasti += 1
    print(f"{len(CASI)} trees checked, {guasti} wrong")
    sys.exit(1 if guasti else 0)


if __name__ == "__main__":
    main()
