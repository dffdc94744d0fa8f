// The picture pinned: the production drawn headlessly from the start at 5 frames a
// second, as the capture draws it, and chosen frames compared with committed
// references. Each reference is the frame shrunk to a quarter in both directions
// (4 x 4 means, rounded) as a PNG, and frames.txt holds a hash of every full-size
// frame, so a change of a single pixel fails the test while the references stay small.
//
// On a mismatch the test writes, into tests/frames/mismatch of the build folder,
// NAME-frame.png (the frame as drawn now), NAME-reference.png and
// NAME-difference.png (the shrunk frame against the reference, differences x 8).
//
// The references change only on purpose:
//   ISOLINE_UPDATE_FRAMES=1 build/tests/frames/test_frames
// rewrites tests/frames/reference/ from what the build draws now; commit them with
// the change that moved the picture, and say why.
#include "tests/support/png_image.h"

#include "platform/headless/headless.h"
#include "render/render.h"
#include "shell/production.h"
#include "timeline/views.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr int framesPerSecond = 5;
constexpr int clockUnitsPerFrame = 100 / framesPerSecond;

struct PinnedFrame {
    const char* name;
    int frame;  // at 5 frames a second: production time frame / 5 s
    const char* shows;
};

// Together every scene (1..14) and every text page (0..5) at least once.
const PinnedFrame pinnedFrames[] = {
#include "tests/frames/pinned_frames.inc"
};

const std::string referenceDir = std::string(ISOLINE_SOURCE_DIR) + "/tests/frames/reference";
const std::string mismatchDir = std::string(ISOLINE_BINARY_DIR) + "/tests/frames/mismatch";

bool updating() {
    const char* update = std::getenv("ISOLINE_UPDATE_FRAMES");
    return update && *update && std::string(update) != "0";
}

// FNV-1a over the rows, 64 bits: the whole frame's fingerprint.
uint64_t fingerprint(const RgbImage& image) {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : image.pixels) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

RgbImage readBackBuffer() {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    renderReadPixels(0, 0, width, height, rgba.data());
    RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        uint8_t* to = image.pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) to[3 * x + c] = from[4 * x + c];
    }
    return image;
}

constexpr int shrinkFactor = 4;

RgbImage shrink(const RgbImage& image) {
    constexpr int n = shrinkFactor, area = n * n;
    RgbImage small{image.width / n, image.height / n, {}};
    small.pixels.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < n; ++dy)
                    for (int dx = 0; dx < n; ++dx)
                        sum += image.pixels[(static_cast<size_t>(n * y + dy) * image.width + n * x + dx) * 3 + c];
                small.pixels[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    static_cast<uint8_t>((sum + area / 2) / area);
            }
    return small;
}

RgbImage difference(const RgbImage& a, const RgbImage& b) {
    RgbImage diff{a.width, a.height, std::vector<uint8_t>(a.pixels.size())};
    for (size_t k = 0; k < a.pixels.size(); ++k) {
        const int d = std::abs(int(a.pixels[k]) - int(b.pixels[k])) * 8;
        diff.pixels[k] = static_cast<uint8_t>(d > 255 ? 255 : d);
    }
    return diff;
}

std::map<std::string, uint64_t> readManifest() {
    std::map<std::string, uint64_t> hashes;
    std::ifstream in(referenceDir + "/frames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, hash;
        int frame = 0;
        if (fields >> name >> frame >> hash) hashes[name] = std::stoull(hash, nullptr, 16);
    }
    return hashes;
}

class FramePin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        headlessReset();
        ASSERT_TRUE(headlessOpenGl(width, height));
        resizeViewport(width, height);
        startUp();
    }
    static void TearDownTestSuite() { headlessCloseGl(); }
};

TEST_F(FramePin, ChosenFramesMatchTheirReferences) {
    const std::map<std::string, uint64_t> expected = readManifest();
    std::string manifest =
        "# name frame(1/5 s) fingerprint(FNV-1a 64 of the 640x480 RGB rows from the top)\n"
        "# written by ISOLINE_UPDATE_FRAMES=1 build/tests/frames/test_frames\n";
    int frame = 0;
    for (const PinnedFrame& pinned : pinnedFrames) {
        SCOPED_TRACE(std::string(pinned.name) + ": " + pinned.shows);
        // Every frame before it is drawn: sparks, chains and the trail advance once a frame.
        for (; frame <= pinned.frame; ++frame) {
            renderFrame(static_cast<float>(frame * clockUnitsPerFrame));
            renderFinish();
        }
        const RgbImage drawn = readBackBuffer();
        const RgbImage small = shrink(drawn);
        const uint64_t hash = fingerprint(drawn);
        const std::string referencePath = referenceDir + "/" + pinned.name + ".png";
        std::string reason;
        if (updating()) {
            ASSERT_TRUE(writePng(referencePath, small, &reason)) << reason;
            char line[160];
            std::snprintf(line, sizeof line, "%s %d %016llx\n", pinned.name, pinned.frame,
                          static_cast<unsigned long long>(hash));
            manifest += line;
            continue;
        }
        RgbImage reference;
        ASSERT_TRUE(readPng(referencePath, &reference, &reason)) << reason;
        const auto known = expected.find(pinned.name);
        ASSERT_NE(known, expected.end()) << "no fingerprint for " << pinned.name << " in frames.txt";
        const bool sameSmall =
            reference.width == small.width && reference.height == small.height && reference.pixels == small.pixels;
        if (sameSmall && known->second == hash) continue;
        mkdir((std::string(ISOLINE_BINARY_DIR) + "/tests/frames").c_str(), 0777);
        mkdir(mismatchDir.c_str(), 0777);
        const std::string stem = mismatchDir + "/" + pinned.name;
        EXPECT_TRUE(writePng(stem + "-frame.png", drawn, &reason)) << reason;
        EXPECT_TRUE(writePng(stem + "-reference.png", reference, &reason)) << reason;
        if (reference.width == small.width && reference.height == small.height) {
            EXPECT_TRUE(writePng(stem + "-difference.png", difference(small, reference), &reason)) << reason;
        }
        char when[32];
        std::snprintf(when, sizeof when, "%.1f s", pinned.frame / static_cast<double>(framesPerSecond));
        ADD_FAILURE() << "frame " << pinned.frame << " (" << when << ") differs from " << referencePath
                      << (sameSmall ? " (a difference the shrunk picture hides)" : "") << "; see " << stem
                      << "-frame.png and " << stem << "-difference.png";
    }
    if (updating()) {
        std::ofstream out(referenceDir + "/frames.txt");
        out << manifest;
        ASSERT_TRUE(out.good()) << "cannot write " << referenceDir << "/frames.txt";
        std::printf("rewrote the references in %s\n", referenceDir.c_str());
    }
}

}  // namespace
