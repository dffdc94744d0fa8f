// The machine is shared: other work inflates single runs, so every benchmark here
// repeats and reports its minimum beside the median.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void repeatedWithMinimum(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
