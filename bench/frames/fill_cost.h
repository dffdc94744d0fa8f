// What a million fragments of a kind cost the rasteriser, measured on the current
// context with full-screen quads (640 x 480): the cheapest shape there is, since
// llvmpipe shades whole 4 x 4 blocks and a screen-covering quad wastes none of
// them, so a production's frame can cost no less than its fragments at these rates.
#pragma once

#include "bench/frames/fill_kind.h"

#include <sys/types.h>

#include <vector>

struct FillCost {
    double passedCpu = 0, passedWall = 0;  // ms per million fragments that pass the depth test (rasteriser CPU, wall)
    double rejectedCpu = 0, rejectedWall = 0;  // ms per million that fail it; 0 for a kind that cannot fail
    bool countsAgree = true;  // the quads' fragments, counted by the occlusion query, are what they should be
};

// One timed batch: ms per million fragments.
struct FillSample {
    double cpu, wall;  // rasteriser CPU, wall
};

// The batches of every round, per kind; the medians as costs.
class FillSamples {
public:
    explicit FillSamples(size_t kinds) : passedCpu(kinds), passedWall(kinds), rejectedCpu(kinds), rejectedWall(kinds) {}
    void addPassed(size_t kind, FillSample s);
    void addRejected(size_t kind, FillSample s);
    std::vector<FillCost> medians() const;

private:
    std::vector<std::vector<double>> passedCpu, passedWall, rejectedCpu, rejectedWall;
};

// Measures every kind: `rounds` rounds with the kinds interleaved in each (so that a
// noisy neighbour hits all kinds alike), each a batch of `screens` quads drawn and
// finished; the medians. Rasteriser CPU is the sum of the threads' CPU clocks. All
// state is saved and restored; the colour and depth buffers are left overwritten.
std::vector<FillCost> measureFillCosts(const std::vector<FillKind>& kinds, const std::vector<pid_t>& rasterThreads,
                                       int rounds, int screens);
