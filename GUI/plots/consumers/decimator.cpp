/*
 * A factor below 1 is raised to 1, which takes every frame, and the group count starts again at
 * zero.
 */
#include "decimator.h"

void Decimator::reset(int factor) {
    c = factor < 1 ? 1 : factor;
    counter = 0;
}
