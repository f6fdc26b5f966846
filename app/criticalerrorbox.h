#ifndef CRITICALERRORBOX_H
#define CRITICALERRORBOX_H

#include <QString>

// The modal "Error detected" box of a critical message, with Ok and "Go to logs"; returns
// when the user closed it. GUI thread only.
void showCriticalErrorBox(const QString& message);

#endif
