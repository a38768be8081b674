// The language server on standard input and output: messages framed by
// Content-Length, read on a thread of their own into a bounded queue so that
// the server sees every message that has come when it takes a batch; the log
// on standard error. Both streams in binary mode.
#pragma once

#include "editing/diagnosi_coppia.h"

// Serves until "exit" or the end of the input; returns the exit status: 0
// after "shutdown", 1 without it, 2 when standard output cannot be written.
int servi_lingua(const opzioni_lingua& o);
