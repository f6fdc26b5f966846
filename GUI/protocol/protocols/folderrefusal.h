#ifndef FOLDERREFUSAL_H
#define FOLDERREFUSAL_H

#include <QString>

// A protocols folder that does not take the program's files: removed and not made again,
// read-only, a plain file in its place, a full disk. A spell of refusals lasts from the first
// one to the first file the folder takes again; it is said once, in one box that names the
// folder and the system's reason. Shared by both lists. GUI thread only.
namespace folderrefusal {

enum Way { Removed, Refused };

// What the lists do with their protocols meanwhile, after the reason in a box.
QString keepingText();

// A write the folder did not take. The first of a spell says so in a box, unless the window
// is closing (its own box then says what is not kept).
void refused(Way way, const QString& reason);
// The connection's box said it: the spell is open and told.
void toldAtConnection(const QString& reason);
bool open();
// The spell was said in a box.
bool told();
// The system's reason of the spell's latest refusal.
QString reason();
// A file was written into the folder: the spell is over. True when one was open.
bool end();

// The window closes: from now on refusals are not said one by one.
void setClosing(bool closing);
bool closing();
// A new window: nothing refused yet.
void forget();

} // namespace folderrefusal

#endif
