// The production script's four tracks. Columns: scene, flags, start, offset, speed.
// Times are script units of 40 ms; seconds = start × 0.04.
#include "script/production_script.h"

namespace {

// Track 0: the main picture; its end entry gives the production's length.
constexpr TrackEntry track0[] = {
    // clang-format off
    {4, 0, 0, 0, 256},        //   0.00 s
    {9, 0, 1086, 0, 256},     //  43.44 s
    {8, 0, 1448, 0, 256},     //  57.92 s
    {9, 0, 1810, 0, 256},     //  72.40 s
    {6, 0, 2172, 90, 256},    //  86.88 s: eight cuts of 1.8 s into scene 6
    {6, 0, 2217, 769, 256},   //  88.68 s
    {6, 0, 2262, 452, 256},   //  90.48 s
    {6, 0, 2307, 316, 256},   //  92.28 s
    {6, 0, 2353, 407, 256},   //  94.12 s
    {6, 0, 2398, 90, 256},    //  95.92 s
    {6, 0, 2443, 678, 256},   //  97.72 s
    {6, 0, 2488, 543, 256},   //  99.52 s
    {10, 0, 2534, 0, 256},    // 101.36 s
    {9, 0, 3258, 90, 256},    // 130.32 s
    {3, 0, 3620, 0, 256},     // 144.80 s
    {0, TrackEnd, 4344, 0, 0},  // 173.76 s
    // clang-format on
};

// Track 1: the six curve-following pieces.
constexpr TrackEntry track1[] = {
    // clang-format off
    {0, 0, 0, 0, 256},
    {14, 0, 633, 0, 256},    //  25.32 s
    {0, 0, 1094, 0, 256},    //  43.76 s
    {14, 0, 3982, 0, 256},   // 159.28 s
    {0, TrackEnd, 22500, 0, 0},
    // clang-format on
};

// Track 2: the text pages for the whole production (the last real entry stays current).
constexpr TrackEntry track2[] = {
    {2, 0, 0, 0, 256},
    {0, TrackEnd, 600, 0, 0},
};

// Track 3: full-window overlays. Each overlay after the first has offset -16,
// so its scene time passes 0 on a cut of track 0.
constexpr TrackEntry track3[] = {
    // clang-format off
    {12, 0, 0, 0, 16},        //   0.00 s, a sixteenth of real time
    {0, 0, 256, 0, 256},      //  10.24 s
    {11, 0, 716, -16, 512},   //  28.64 s
    {0, 0, 732, 0, 256},
    {11, 0, 1078, -16, 512},  //  43.12 s
    {0, 0, 1094, 0, 256},
    {11, 0, 1432, -16, 256},  //  57.28 s
    {0, 0, 1464, 0, 256},
    {11, 0, 1802, -16, 512},  //  72.08 s
    {0, 0, 1818, 0, 256},
    {12, 0, 2164, -16, 512},  //  86.56 s
    {0, 0, 2180, 0, 512},
    {12, 0, 2209, -16, 512},  //  88.36 s
    {0, 0, 2225, 0, 256},
    {12, 0, 2254, -16, 512},  //  90.16 s
    {0, 0, 2270, 0, 512},
    {12, 0, 2299, -16, 512},  //  91.96 s
    {0, 0, 2315, 0, 512},
    {12, 0, 2345, -16, 512},  //  93.80 s
    {0, 0, 2361, 0, 512},
    {12, 0, 2390, -16, 512},  //  95.60 s
    {0, 0, 2406, 0, 512},
    {12, 0, 2435, -16, 512},  //  97.40 s
    {0, 0, 2451, 0, 512},
    {12, 0, 2480, -16, 512},  //  99.20 s
    {0, 0, 2496, 0, 512},
    {11, 0, 2518, -16, 256},  // 100.72 s
    {0, 0, 2550, 0, 256},
    {11, 0, 3242, -16, 256},  // 129.68 s
    {0, 0, 3274, 0, 256},
    {11, 0, 3604, -16, 256},  // 144.16 s
    {0, 0, 3636, 0, 256},
    {13, 0, 4312, -16, 128},  // 172.48 s: black hold with sparks, half speed
    {0, TrackEnd, 22500, 0, 0},
    // clang-format on
};

}  // namespace

const Track tracks[trackCount] = {track0, track1, track2, track3};
