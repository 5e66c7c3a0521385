// What a fuzz target does when a boundary breaks its promise: say which promise, then
// abort, so libFuzzer keeps the input as a crash and the seed replay under ctest fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZEP_FUZZ_CHECK(condition, what)                                                  \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: broken promise: %s (%s)\n", __FILE__, __LINE__, what, \
                   #condition);                                                          \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
