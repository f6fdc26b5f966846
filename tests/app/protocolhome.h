#ifndef TESTS_PROTOCOLHOME_H
#define TESTS_PROTOCOLHOME_H

// A home the program ran in before: the shipped protocol files, and the shipped defaults as
// the protocols of a last run, so the lists open no box about a missing last run.

#include <QFile>

#include "programfiles.h"

inline void seedLastRunProtocols() {
    programfiles::installShippedFiles();
    if (!QFile::exists(programfiles::path(programfiles::LastFile))) {
        QFile::copy(programfiles::path(programfiles::DefaultFile), programfiles::path(programfiles::LastFile));
    }
}

#endif
