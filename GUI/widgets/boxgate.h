#ifndef BOXGATE_H
#define BOXGATE_H

#include <QString>

#include <functional>

// While the program ends with nobody to answer, the boxes of its ending are never made: a box
// made then would run an event loop and create a window, and once the display is gone either
// ends the process on the spot. Their text goes to whoever diverted them instead. GUI thread
// only.
namespace boxgate {

using Teller = std::function<void(const QString& title, const QString& text)>;

// From now on boxes go to `teller`; an empty one shows them again.
void divert(const Teller& teller);
// True when the box titled `title` with `text` went to the teller: its caller shows nothing.
bool diverted(const QString& title, const QString& text);

} // namespace boxgate

#endif
