#ifndef MORVANE_FITMODELMETATYPES_H
#define MORVANE_FITMODELMETATYPES_H

// Registers the fit models under their class names so they pass through queued
// signals. Call once at start-up; further calls do nothing.
void registerFitModelMetaTypes();

#endif
