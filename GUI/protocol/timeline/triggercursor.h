#ifndef TRIGGERCURSOR_H
#define TRIGGERCURSOR_H

// One digital trigger event of a protocol. A protocol's list is sorted by time and closed by
// a TriggerTerminator; the list's owner deletes the records.
class TriggerCursor {
public:
    TriggerCursor(int id, bool rising, double time, bool terminator);
    explicit TriggerCursor(const TriggerCursor* other);

    // Strictly earlier; records at equal times are not less either way.
    bool operator<(const TriggerCursor& other) const;

    int id;          // digital trigger output, from 0
    bool rising;     // false: falling edge
    double time;     // s from the protocol start
    bool terminator; // closes a list
};

class TriggerTerminator : public TriggerCursor {
public:
    TriggerTerminator();
};

#endif
