// Benchmarks that also check what they measured. A check that fails writes its reason into
// `g_failure`; after the run the program prints it and exits 1, so a comparison of two runs
// that did not end alike never passes quietly.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bench {

inline std::string g_failure;

// The whole of such a program's main: runs the benchmarks, then reports a failed check
// after `what` (for instance "the two worlds did not end alike").
inline int runCheckedBenchmarks(int argc, char** argv, const char* what) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_failure.empty()) return 0;
  std::fprintf(stderr, "FAILED: %s%s%s\n", what, *what ? ": " : "", g_failure.c_str());
  return 1;
}

}  // namespace bench
