#ifndef HELDLISTS_H
#define HELDLISTS_H

#include <QByteArray>
#include <QString>

// The user's protocol lists as the window holds them, one section of "last" each: they are the
// user's work for the whole run, across disconnections, whatever the protocols folder does, and
// the folder is where they are written once it takes them. A list hands its section over after
// every change and as it goes; each write of "last" takes every section the folder lacks. GUI
// thread only.
namespace heldlists {

// At a connection, once the folder was prepared: a "last" that is gone, or a folder that cannot
// be read, takes the run's sections with it, so the lists get them from the run and write them
// again. `madeNow`: the folder was made just now, after the run had lists in it.
void atConnection(bool readable, bool writable, bool madeNow);
// The section of `root` a list reads from the run rather than from the folder: held and not
// written. False when the folder gives it.
bool fromRun(const QString& root, QByteArray& text);
// A list read its section: from "last" in the folder (`inFolder`), or else from the program's
// own protocols.
void read(const QString& root, const QByteArray& text, bool inFolder);
// The list's section as it is now: held for the run and written into "last" with every section
// the folder has not taken yet. False when the folder did not take them (said once a spell).
bool keep(const QString& root, const QByteArray& text);
bool unwritten(const QString& root);
bool anyUnwritten();

// The program's window holds the lists for its whole run. Without one (a dock of its own), the
// run ends with the last list.
void windowOpened();
void listBuilt();
void listGone();

// Around the window's teardown: the last writes say nothing one by one; what still cannot be
// written then is said in one box naming each change not kept, and why. The run is then over.
void windowClosing();
void windowClosed();

// The changes in `now` that `kept` lacks, protocol by protocol ("\"Steps\" changed"), for a
// box; empty when there are none.
QString changesNotKept(const QByteArray& kept, const QByteArray& now);

} // namespace heldlists

#endif
