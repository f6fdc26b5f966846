#ifndef LABBOOKFILES_H
#define LABBOOKFILES_H

#include <QDate>
#include <QString>

// Where labbooks live and how they are named: "labbook_" + the date "yyyy_MM_dd", then
// "_000", "_001" ... for later labbooks of the same day, then ".txt".
namespace LabbookFiles {

// "Morvane/Labbooks/" under the user's home folder, with the trailing slash.
QString folder();

// The labbook to continue: the "labbook*.txt" regular file (or link to one) of `folder`
// modified last (of equal times the later in the listing), as a full path; empty when
// there is none.
QString latest(const QString& folder);

// folder + "labbook_" + date, without ".txt".
QString datedBase(const QString& folder, const QDate& date);

// The first of datedBase, datedBase + "_000", "_001" ... whose ".txt" file does not exist,
// without ".txt".
QString firstFree(const QString& folder, const QDate& date);

} // namespace LabbookFiles

#endif
