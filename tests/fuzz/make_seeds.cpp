// Writes a handful of small modules as the fuzzer's starting corpus: every
// effect, both frequency tables, envelopes with sustain and loop, all loop modes.
#include "tests/music/xm_writer.h"

#include <cstdio>
#include <string>

// Builds six XM modules and writes them as seed-0.xm to seed-5.xm into the folder given as the
// first argument, or the current one. The variant number toggles the flag bit, sets speeds 3 to 8
// and shifts where the effect sequence starts. The folder must already exist: the first file that
// cannot be opened ends the program with status 1.
int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    for (int variant = 0; variant < 6; ++variant) {
        XmModule m;
        m.channels = 4;
        m.flags = variant & 1;
        m.speed = static_cast<uint16_t>(3 + variant);
        m.orders = {0, 1, 0};
        m.restart = 1;
        m.patterns = {XmPattern{}, XmPattern{}};
        m.patterns[0].rows = m.patterns[1].rows = 16;
        for (int loop = 0; loop < 3; ++loop) {
            XmInstrument ins = instrumentWith(squareSample(40 + 13 * loop, static_cast<uint8_t>(loop)));
            ins.samples[0].sixteenBit = loop == 2;
            ins.volume.points = {{0, 64}, {4, 20}, {8, 50}, {16, 0}};
            // Bit 0 turns the envelope on, bit 1 its sustain and bit 2 its loop, so the three
            // instruments get 1, 3 and 5.
            ins.volume.type = static_cast<uint8_t>(1 | (loop & 1 ? 2 : 0) | (loop == 2 ? 4 : 0));
            ins.volume.sustain = 1;
            ins.volume.loopStart = 1;
            ins.volume.loopEnd = 2;
            ins.panning.points = {{0, 0}, {6, 64}};
            ins.panning.type = 1;
            ins.vibratoType = static_cast<uint8_t>(loop);
            ins.vibratoDepth = 4;
            ins.vibratoRate = 8;
            ins.vibratoSweep = 3;
            ins.fadeout = 300;
            m.instruments.push_back(ins);
        }
        int effect = variant * 6;
        for (int p = 0; p < 2; ++p)
            for (int row = 0; row < 16; ++row)
                for (int ch = 0; ch < 4; ++ch) {
                    XmCell& c = m.cell(p, row, ch);
                    if ((row + ch) % 3 == 0) {
                        c.note = xmNote(2 + ch, row % 12);
                        c.instrument = static_cast<uint8_t>(1 + (row + ch) % 3);
                    }
                    // 97 is XM's key-off note. This cell also passes the test above (18 % 3 is 0),
                    // so the line has to come after it to replace the note.
                    if (row == 15 && ch == 3) c.note = 97;
                    // The counter runs on through both patterns: 128 cells pass through the 34
                    // numbers more than three times. Position jump (0xB) and pattern break (0xD)
                    // become 0xA, so neither cuts a pattern short.
                    const int e = effect++ % 34;
                    c.effect = static_cast<uint8_t>(e == 0xB || e == 0xD ? 0xA : e);
                    c.parameter = static_cast<uint8_t>((row * 37 + ch * 11) & 0xFF);
                    c.volume = static_cast<uint8_t>(0x10 + ((row * 29 + ch * 7) % 0xF0));
                }
        const auto bytes = m.build();
        const std::string path = dir + "/seed-" + std::to_string(variant) + ".xm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return 0;
}
