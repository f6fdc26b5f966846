#ifndef DVKCOMMLIB_LIBFTDIBACKEND_H
#define DVKCOMMLIB_LIBFTDIBACKEND_H

#include "ftdiapi.h"

namespace dvkCommLib {

// Real USB backend on libftdi1; one object for the whole process, never destroyed.
// Every interface of a bridge is listed and opened as its serial number plus the
// interface letter ("A", "B", ...). FT_Read returns what has arrived, up to the
// request, waiting at most a few milliseconds when nothing has.
FtdiBackend* libFtdiBackend();

// Makes the libftdi1 backend the one every FT_ call uses; the program calls it once at
// start-up, before any detection or connection.
void installLibFtdiBackend();

} // namespace dvkCommLib

#endif
