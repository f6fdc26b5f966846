#include "libftdibackend.h"
// Placeholder: the libftdi backend is being written.
