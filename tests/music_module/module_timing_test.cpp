// The module's length and where its sections change, in our player's timing,
// against the production's cuts.
#include "assets/embedded.h"
#include "module_scan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SongWalk shippedWalk() {
    EmbeddedAsset music = assetMusic();
    return walkSong(scanModule(music.data, music.size));
}

}  // namespace

TEST(MusicTiming, LastsTheProduction) {
    SongWalk walk = shippedWalk();
    EXPECT_NEAR(walk.seconds, 173.76, 0.1);
}

TEST(MusicTiming, AnOrderEntryBeginsWithinOneRowOfEveryCut) {
    SongWalk walk = shippedWalk();
    // The picture's cuts in seconds: the flash, the scene changes, the eight
    // accents and the final hit's black overlay.
    const double cuts[] = {28.96, 43.44, 57.92, 72.40,  86.88,  88.68,  90.48,  92.28, 94.12,
                           95.92, 97.72, 99.52, 101.36, 130.32, 144.80, 159.28, 172.48};
    for (double cut : cuts) {
        const OrderStart* nearest = nullptr;
        for (const OrderStart& s : walk.starts)
            if (!nearest || std::fabs(s.seconds - cut) < std::fabs(nearest->seconds - cut)) nearest = &s;
        ASSERT_NE(nearest, nullptr);
        EXPECT_LE(std::fabs(nearest->seconds - cut), nearest->rowSeconds)
            << "cut " << cut << ": nearest order " << nearest->order << " at " << nearest->seconds;
    }
}

TEST(MusicTiming, FinalHitFallsJustBeforeTheClosingOverlay) {
    SongWalk walk = shippedWalk();
    ASSERT_FALSE(walk.starts.empty());
    const OrderStart& last = walk.starts.back();
    EXPECT_LT(last.seconds, 172.48);
    EXPECT_GT(last.seconds, 172.48 - last.rowSeconds);
}
