#ifndef LOSTRECORDINGS_H
#define LOSTRECORDINGS_H

class QWidget;

// At start: recordings an earlier run held when it ended without its ending (kill -9, a crash)
// are lost; the log and the labbook say so now, and a box over `window` once the event loop
// runs. Nothing when there were none.
void tellRecordingsLostLastRun(QWidget& window);

#endif
