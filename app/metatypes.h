#ifndef METATYPES_H
#define METATYPES_H

// Registers the value types that travel in queued signals between the program's threads,
// each under the name its signals are declared with, in one place for the program and the
// tests that build its window.
void registerMetaTypes();

#endif
