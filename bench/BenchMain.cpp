// The benchmark program's entry: every benchmark of bench/ in one table.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
