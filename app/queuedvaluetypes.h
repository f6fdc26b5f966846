#ifndef QUEUEDVALUETYPES_H
#define QUEUEDVALUETYPES_H

// Registers the value types that travel in queued signals between the program's threads,
// each under the name its signals are declared with.
void registerQueuedValueTypes();

#endif
