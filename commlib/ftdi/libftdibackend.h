#ifndef DVKCOMMLIB_LIBFTDIBACKEND_H
#define DVKCOMMLIB_LIBFTDIBACKEND_H

#include "ftdiapi.h"

namespace dvkCommLib {

// Real USB backend on libftdi1.
FtdiBackend* libFtdiBackend();

} // namespace dvkCommLib

#endif
