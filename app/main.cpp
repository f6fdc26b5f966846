/*
 * Program entry: installs the libftdi backend when built with it, then refuses to start when
 * another run holds the settings, or else opens the window and runs.
 */
#include "programrun.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

#ifndef MORVANE_ORGANIZATION_DOMAIN
// Used unless the build defines its own domain.
#define MORVANE_ORGANIZATION_DOMAIN "morvane.com"
#endif

int main(int argc, char* argv[]) {
#ifdef MORVANE_LIBFTDI_BACKEND
    dvkCommLib::installLibFtdiBackend();
#endif
    ProgramRun run(argc, argv, QStringLiteral(MORVANE_ORGANIZATION_DOMAIN));
    if (run.settingsHeldElsewhere()) {
        return run.refuseSecondStart();
    }
    run.openWindow();
    return run.exec();
}
