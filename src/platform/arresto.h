// How a stop request ends a run: Ctrl-C, SIGTERM and the terminal hanging up
// (on Windows Ctrl-C, Ctrl-Break and the console closing). The run ends at
// once with the status shells expect (128 + the signal's number) and leaves
// no temporary behind: the set replacement names each temporary and keeper it
// makes here before the file exists, and a stop removes those still named.
// The moves that put a set in place are never cut: a stop that comes during
// them waits for them to complete, so that a folder holds the whole earlier
// set or the whole new one, never a mix.
#pragma once

#include <filesystem>

// From now on a stop request ends the run as above.
void ascolta_arresto();

// For a run whose normal end is a stop (the watch loop): a stop then ends it
// with status 0, after `commiato` (a whole line, which must outlive the run)
// is written on standard error.
void arresto_come_fine(const char* commiato);

// A temporary (or keeper) that a stop must remove; the name is taken before
// the file is created and given back once the file is gone or has taken its
// target's name. Returns the name's place, or -1 when none is free (a set of
// more files than the places: that file is then not removed by a stop).
int segna_temporaneo(const std::filesystem::path& file);
void togli_temporaneo(int posto);

// The moves of a set into place. A stop that comes between the two calls ends
// the run in `fine_spostamenti`, once the moves are complete.
void inizio_spostamenti();
void fine_spostamenti();

// Whether a stop is waiting for the run to reach a point where it may end. On
// POSIX systems a stop ends the run from the signal itself and only the moves
// hold it back; on Windows the stop comes on a thread of its own while a
// temporary is open, and the writer that sees it fails its set, removes its
// temporaries and ends the run with `concludi_se_arrestato`.
bool arresto_chiesto();
void concludi_se_arrestato();
