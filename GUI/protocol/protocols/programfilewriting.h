#ifndef PROGRAMFILEWRITING_H
#define PROGRAMFILEWRITING_H

#include <QString>
#include <QStringList>

class KrylManager;

// Rewriting a program protocol file the lists write ("last", "last protocol"): nothing of the
// user's is written over, and a folder that does not take the file is said once with the
// system's reason (folderrefusal.h). GUI thread only.
namespace programfilewriting {

// The document's section `root`, added at the end when the file lacks it.
bool ensureSection(KrylManager& kryl, const QString& root);

// A document of the program file `baseName`, read for writing, with the sections `roots`
// emptied. A file that cannot be read (`error` heads its box) or was changed outside is moved
// aside first and a fresh document takes its place (`fresh`). False when the file must be left
// alone, or the folder was removed and cannot be made again; `why` then says why.
bool openForRewrite(KrylManager& kryl, const char* baseName, const QString& error, const QStringList& roots,
                    bool& fresh, QString& why);

// Writes the document and remembers it as the program's own. False when the folder did not
// take it, with the system's reason in `why` (said once for the spell).
bool write(KrylManager& kryl, const QString& path, QString& why);

// A file that could not be read nor moved aside: not written over in this connection.
void leaveAlone(const QString& baseName);
// A new connection: files that could not be read nor moved aside are tried again.
void forgetKeptFiles();

} // namespace programfilewriting

#endif
