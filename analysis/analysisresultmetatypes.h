#ifndef ANALYSISRESULTMETATYPES_H
#define ANALYSISRESULTMETATYPES_H

// Registers the analysis results that travel by value in queued signals under the names their
// signals use. The analyses call it when they are built; further calls do nothing.
void registerAnalysisResultMetaTypes();

#endif
