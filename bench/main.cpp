#include <benchmark/benchmark.h>

// The one main of the benchmark program; each bench/*.cpp only registers its benchmarks.
BENCHMARK_MAIN();
