// The scenario installer: started from the simulator's folder, it writes the
// crew documents and the compiled scenario there and ends.
#include <new>

#include "app/form1.h"
#include "platform/arresto.h"
#include "platform/piattaforma.h"

namespace {

// What the installer holds is bounded by its own file and by what a compile
// can produce; should the system still refuse memory, the user is told in the
// message box, never left with an abort.
[[noreturn]] void installa() {
  ascolta_arresto();
  try {
    Form_Load();
  } catch (const std::bad_alloc&) {
    mostra_messaggio("The installer ran out of memory: the scenario was not installed");
    termina(2);
  }
}

}  // namespace

#ifdef _WIN32
#include <windows.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { installa(); }
#else
int main() { installa(); }
#endif
