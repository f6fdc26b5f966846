#ifndef MESSAGEHANDLER_H
#define MESSAGEHANDLER_H

#include <QString>
#include <QtGlobal>

class DebugConsole;
class QThread;

// The program's log: installed as Qt's message handler, it writes every message of any
// thread as one line to standard output and copies the bare text to the debug console.
// A critical message on the GUI thread first shows the "Error detected" box; the warning that
// the display is gone then goes to displayloss. No thread waits on standard output: the lines
// are written by a thread of their own (LogOutput), which drops them while standard output
// takes none.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Gives the lines waiting for standard output their last chance: returns once all are written,
// or once standard output took nothing for a second, and at once when it took nothing since an
// earlier call gave up. Run too when the process ends through exit() and after a fatal message.
// Whether all were written.
bool flushLog();

// Only critical messages of this thread open the box; none before it is set.
void setLogGuiThread(QThread* thread);

// The console that receives copies of the messages, or none. Changed under the log lock, so
// once this returns with nullptr no thread touches the old console any more.
void setLogConsole(DebugConsole* console);
DebugConsole* logConsole();

// Opens the logs folder under the home folder in the desktop's file browser.
void openLogsFolder();

#endif
