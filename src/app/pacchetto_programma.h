// The package the installer may carry, read from the end of its own file.
#pragma once

#include "package/pacchetto.h"

// `assente` when the program's file carries no trailer, or cannot be found or
// read: the installer is then the plain one. `guasto` when the trailer is
// there but what it points at does not hold.
esito_pacchetto pacchetto_del_programma();
