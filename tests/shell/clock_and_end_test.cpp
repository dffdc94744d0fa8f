// The clock's units and the production's end from the shipped tracks.
#include "platform/headless/headless.h"
#include "shell/clock.h"
#include "shell/state.h"
#include "timeline/state.h"
#include "timeline/tracks.h"
#include "script/production_script.h"

#include <gtest/gtest.h>

// Whole tens of milliseconds count and the remainder is dropped, so 19 ms reads 1, not 2. The last
// row stays just inside a signed 32-bit range even when multiplied by 100: 2147483600.
TEST(Clock, HundredthsOfASecondTruncated) {
    headlessReset();
    const struct {
        uint32_t ms;
        int32_t units;
    } cases[] = {
        {0, 0}, {9, 0}, {10, 1}, {19, 1}, {173760, 17376}, {21474836, 2147483},
    };
    for (auto c : cases) {
        headlessSetMilliseconds(c.ms);
        EXPECT_EQ(clockNow(), c.units) << c.ms;
    }
}

// The start is truncated too: 1234 ms gives 123, 6234 ms gives 623, and the difference is 500.
TEST(Clock, ProductionTimeCountsFromTheStart) {
    headlessReset();
    headlessSetMilliseconds(1234);
    shellState.clockStart = clockNow();
    headlessSetMilliseconds(1234 + 5000);
    EXPECT_FLOAT_EQ(productionTime(), 500.0f);
}

TEST(ProductionEnd, ShippedScriptRuns17376Units) {
    // Cleared because the state is shared, so a leftover end cannot pass the check.
    timelineState.productionEnd = 0;
    computeProductionEnd(productionScript);
    EXPECT_FLOAT_EQ(productionEnd(), 17376.0f);
}
