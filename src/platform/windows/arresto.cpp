// Stop requests on Windows: the console's control handler runs on a thread of
// its own. With no temporary open and no moves under way it ends the process
// at once; otherwise it notes the stop, the writer of the set sees it at its
// next block, fails the set (removing its temporaries) and ends the run, and
// moves under way are completed first.
#include "platform/arresto.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {

SRWLOCK guardia = SRWLOCK_INIT;
int temporanei = 0;     // temporaries named, under `guardia`
bool spostando = false;  // under `guardia`
std::atomic<int> stato_atteso{0};
int stato_fisso = -1;
const char* commiato = nullptr;

[[noreturn]] void termina_arresto(int stato) {
  if (commiato != nullptr) {
    DWORD scritti = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), commiato, static_cast<DWORD>(std::strlen(commiato)), &scritti, nullptr);
  }
  // Not ExitProcess: the run's other thread may hold the C library's locks,
  // which ExitProcess would wait for when it flushes the streams.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(stato_fisso >= 0 ? stato_fisso : stato));
  for (;;) Sleep(INFINITE);
}

BOOL WINAPI su_controllo(DWORD evento) {
  int stato = 0;
  switch (evento) {
    case CTRL_C_EVENT: stato = 128 + SIGINT; break;
    case CTRL_BREAK_EVENT: stato = 128 + SIGBREAK; break;
    case CTRL_CLOSE_EVENT: stato = 128 + SIGTERM; break;
    default: return FALSE;
  }
  AcquireSRWLockExclusive(&guardia);
  if (temporanei == 0 && !spostando) termina_arresto(stato);
  stato_atteso = stato;
  ReleaseSRWLockExclusive(&guardia);
  // The console closing ends the process as soon as the handler returns: it
  // waits here for the run to end itself.
  if (evento == CTRL_CLOSE_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void ascolta_arresto() { SetConsoleCtrlHandler(su_controllo, TRUE); }

void arresto_come_fine(const char* testo) {
  commiato = testo;
  stato_fisso = 0;
}

int segna_temporaneo(const std::filesystem::path&) {
  AcquireSRWLockExclusive(&guardia);
  temporanei += 1;
  ReleaseSRWLockExclusive(&guardia);
  return 0;
}

void togli_temporaneo(int posto) {
  if (posto < 0) return;
  AcquireSRWLockExclusive(&guardia);
  temporanei -= 1;
  ReleaseSRWLockExclusive(&guardia);
}

void inizio_spostamenti() {
  AcquireSRWLockExclusive(&guardia);
  spostando = true;
  ReleaseSRWLockExclusive(&guardia);
}

void fine_spostamenti() {
  AcquireSRWLockExclusive(&guardia);
  spostando = false;
  ReleaseSRWLockExclusive(&guardia);
  concludi_se_arrestato();
}

bool arresto_chiesto() { return stato_atteso != 0; }

void concludi_se_arrestato() {
  if (stato_atteso != 0) termina_arresto(stato_atteso);
}
