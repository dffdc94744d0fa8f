// The texture build's cost at start: the channel program, texel assembly of all
// 42 slots (with the seven picture decodes), and the whole build with its upload
// on a headless GL context. Compare the rows of one run with each other.
#include "platform/headless/headless.h"
#include "script/texture_descriptors.h"
#include "textures/channels.h"
#include "textures/jpeg_picture.h"
#include "textures/material.h"
#include "textures/state.h"
#include "textures/texel_assembly.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void buildChannelProgram(benchmark::State& state) {
    for (auto _ : state) {
        buildChannels();
        benchmark::DoNotOptimize(channelTexels(30)[0]);
    }
}
BENCHMARK(buildChannelProgram)->Unit(benchmark::kMillisecond);

void decodeSevenPictures(benchmark::State& state) {
    const EmbeddedAsset* pictures = embeddedPictures();
    for (auto _ : state) {
        for (int n = 0; n < pictureCount; n++) {
            JpegPicture picture;
            decodeJpegPicture(pictures[n].data, pictures[n].size, &picture);
            benchmark::DoNotOptimize(picture.pixels[0]);
            std::free(picture.pixels);
        }
    }
}
BENCHMARK(decodeSevenPictures)->Unit(benchmark::kMillisecond);

void assembleAllSlots(benchmark::State& state) {
    buildChannels();
    std::vector<uint8_t> texels(256 * 256 * 4);
    const TexelSources sources = productionTexelSources();
    for (auto _ : state) {
        for (int slot = 0; slot < textureSlotCount; slot++)
            assembleTexels(textureDescriptors[slot], sources, texels.data());
        benchmark::DoNotOptimize(texels[0]);
    }
}
BENCHMARK(assembleAllSlots)->Unit(benchmark::kMillisecond);

// What start-up spends: channels, then all 42 slots assembled and uploaded.
void channelsAndTextureTable(benchmark::State& state) {
    if (!headlessOpenGl(64, 64)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        buildChannels();
        buildTextureTable(textureDescriptors);
        glFinish();
        state.PauseTiming();
        for (Material& m : textureState.textureTable) glDeleteTextures(1, &m.texture);
        state.ResumeTiming();
    }
    headlessCloseGl();
}
BENCHMARK(channelsAndTextureTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
