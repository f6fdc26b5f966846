#ifndef FTDISIM_BACKENDGUARD_H
#define FTDISIM_BACKENDGUARD_H

#include "ftdiapi.h"

namespace ftdisim {

// Installs a backend for the FT_ calls for its lifetime, then puts back the one before.
// Declare it after the backend it installs, so it is destroyed first.
class BackendGuard {
public:
    explicit BackendGuard(dvkCommLib::FtdiBackend& backend) : previous(dvkCommLib::setFtdiBackend(&backend)) {}
    ~BackendGuard() { dvkCommLib::setFtdiBackend(previous); }
    BackendGuard(const BackendGuard&) = delete;
    BackendGuard& operator=(const BackendGuard&) = delete;

private:
    dvkCommLib::FtdiBackend* previous;
};

} // namespace ftdisim

#endif
