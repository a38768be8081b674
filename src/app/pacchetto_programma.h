// The package the installer may carry, read from its own file.
#pragma once

#include "package/pacchetto.h"

// `assente` when the program's image fills its file: the installer is then the
// plain one. `guasto` when bytes follow the image but are no sound package,
// when the image itself is damaged, or when the program's own file cannot be
// found or read (then it cannot tell whether a package is there, and installs
// nothing rather than the embedded scenario).
esito_pacchetto pacchetto_del_programma();
