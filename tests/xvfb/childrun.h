#ifndef TESTS_XVFB_CHILDRUN_H
#define TESTS_XVFB_CHILDRUN_H

// A test of this program may start the program again as a child, for a part that must end in a
// way no test survives (a kill). The child runs in the home folder the variable names.
constexpr char ChildHomeVariable[] = "MORVANE_CHILD_HOME";

#endif
