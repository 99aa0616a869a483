#pragma once
// The process's file size limit (ulimit -f, RLIMIT_FSIZE). By default the system ends a process
// that writes past it (SIGXFSZ), so a save that grows a file over the limit would take the
// program, and what it shows, with it.

// From now on a write past the limit fails (EFBIG), as a write to a full disk fails, and the
// process goes on. Call it at start-up, before anything is written.
void MakeFileSizeLimitAnError();
