#ifndef TESTS_CONNECTEDMODEL_H
#define TESTS_CONNECTEDMODEL_H

// A TwoChannelModel connected to a scripted amplifier (see connectedbench.h).

#include "connectedbench.h"
#include "twochannelmodel.h"

using ConnectedModel = ConnectedBench<TwoChannelModel>;

#endif
