/*
 * Reads an XM module front to back into plain structures, then works out its timing from them
 * without producing sound. scanModule moves one bounds-checked reader through the header, patterns
 * and instruments, seeking by the sizes stored in the data, and sets `valid` only once it has
 * reached the end within the buffer. walkSong takes that result and steps through the order list
 * row by row, adding up frames. It relies on `patterns` and `rowCounts` having been filled in
 * step, one entry of each per pattern.
 */
#include "module_scan.h"

namespace {

// Bounds-checked little-endian reader: zero past the end, never beyond it.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    // The position advances even past the end, so a truncated file leaves `pos` greater than
    // `size`, which is how scanModule notices it at the end.
    uint8_t u8() { return pos < size ? data[pos++] : (pos++, 0); }
    uint16_t u16() {
        // Read in its own statement because the operands of | have no fixed evaluation order, and
        // the low byte must come first.
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
};

// The fraction is dropped for every tick: at 134 bpm 110250 / 134 = 822.76 gives 822 frames.
int framesPerTick(int bpm) { return static_cast<int>(2.5 * 44100 / bpm); }

}  // namespace

ScannedModule scanModule(const uint8_t* data, size_t size) {
    ScannedModule m;
    Reader r{data, size, 0};
    for (int i = 0; i < 17; ++i) m.signature += static_cast<char>(r.u8());
    // Skips the name (20 bytes), one marker byte and the tracker name (20 bytes): 17 + 20 + 1 + 20
    // = 58.
    r.pos = 58;
    m.version = r.u16();
    m.headerSize = r.u32();
    m.songLength = r.u16();
    m.restart = r.u16();
    m.channels = r.u16();
    m.patternCount = r.u16();
    m.instrumentCount = r.u16();
    m.flags = r.u16();
    m.speed = r.u16();
    m.bpm = r.u16();
    for (int i = 0; i < 256; ++i) m.orders.push_back(r.u8());
    // Checked before the counts drive any loop or allocation; `valid` is still false on this
    // return.
    if (m.channels < 1 || m.channels > 32 || m.patternCount > 256 || m.instrumentCount > 128) return m;
    // The header size is counted from its own field at offset 60, so 276 puts the first pattern at
    // 336.
    r.pos = 60 + m.headerSize;
    for (int p = 0; p < m.patternCount; ++p) {
        r.u32();
        r.u8();
        int rows = r.u16();
        size_t packed = r.u16();
        size_t end = r.pos + packed;
        std::vector<ScannedCell> cells(static_cast<size_t>(rows) * m.channels, ScannedCell{0, 0, 0, 0, 0});
        // A packed size of 0 means an empty pattern: no bytes follow and the cells stay zero.
        for (size_t c = 0; packed && c < cells.size(); ++c) {
            uint8_t b = r.u8();
            uint8_t f[5] = {0, 0, 0, 0, 0};
            // With the top bit set, bits 0 to 4 tell which fields follow and the others are 0:
            // 0x83 is followed by note and instrument only. Without it, this byte is the note and
            // the other four fields all follow.
            if (b & 0x80) {
                for (int bit = 0; bit < 5; ++bit)
                    if (b & (1 << bit)) f[bit] = r.u8();
            } else {
                f[0] = b;
                for (int k = 1; k < 5; ++k) f[k] = r.u8();
            }
            cells[c] = ScannedCell{f[0], f[1], f[2], f[3], f[4]};
        }
        if (r.pos != end) return m;  // the packed size must match what the cells used
        m.patterns.push_back(std::move(cells));
        m.rowCounts.push_back(rows);
    }
    for (int i = 0; i < m.instrumentCount; ++i) {
        size_t start = r.pos;
        uint32_t headerSize = r.u32();
        ScannedInstrument ins{};
        // The sample count sits behind the size (4), name (22) and type (1).
        r.pos = start + 27;
        ins.sampleCount = r.u16();
        if (ins.sampleCount > 16) return m;
        if (ins.sampleCount > 0) {
            r.pos = start + 225;
            ins.volumePoints = r.u8();
            ins.panningPoints = r.u8();
            ins.volumeSustain = r.u8();
            r.u8();
            r.u8();
            r.u8();
            ins.panningLoopStart = r.u8();
            ins.panningLoopEnd = r.u8();
            ins.volumeType = r.u8();
            ins.panningType = r.u8();
        }
        // Seeks by the stored size, so it lands on the sample headers whether or not the envelope
        // part was read.
        r.pos = start + headerSize;
        for (int s = 0; s < ins.sampleCount; ++s) {
            ScannedSample smp{};
            smp.length = r.u32();
            smp.loopStart = r.u32();
            smp.loopLength = r.u32();
            r.u8();
            r.u8();
            smp.type = r.u8();
            r.pos += 25;
            ins.samples.push_back(smp);
        }
        // The data of all an instrument's samples comes after all its sample headers, so it is
        // skipped in a second loop.
        for (const ScannedSample& smp : ins.samples) r.pos += smp.length;
        m.instruments.push_back(ins);
    }
    m.endOffset = r.pos;
    m.valid = r.pos <= size;
    return m;
}

SongWalk walkSong(const ScannedModule& m) {
    SongWalk walk;
    int speed = m.speed, bpm = m.bpm, order = 0, row = 0;
    int64_t frames = 0;
    std::vector<bool> seen(256, false);
    while (order < m.songLength && m.orders[order] < m.patterns.size()) {
        const std::vector<ScannedCell>& pattern = m.patterns[m.orders[order]];
        int rows = m.rowCounts[m.orders[order]];
        // An order entry is recorded, and checked for a repeat, when it is entered at row 0.
        if (row == 0) {
            if (seen[order]) break;
            seen[order] = true;
        }
        int delay = 0, nextOrder = -1, nextRow = -1;
        // Channels are read left to right and the last speed, tempo or delay wins. The row's
        // length is computed afterwards, so a change already applies to its own row.
        for (int c = 0; c < m.channels; ++c) {
            const ScannedCell& cell = pattern[static_cast<size_t>(row) * m.channels + c];
            int x = cell.parameter >> 4, y = cell.parameter & 15;
            if (cell.effect == 0xF) {
                if (cell.parameter < 32)
                    speed = cell.parameter;
                else
                    bpm = cell.parameter;
            } else if (cell.effect == 0xE && x == 0xE) {
                delay = y;
            } else if (cell.effect == 0xB) {
                nextRow = 0;
                nextOrder = cell.parameter < m.songLength ? cell.parameter : 0;
            } else if (cell.effect == 0xD) {
                // The two nibbles are decimal digits: 0x15 means row 15, while 0x64 gives 64, past
                // the limit, and so row 0.
                nextRow = x * 10 + y > 63 ? 0 : x * 10 + y;
                // A jump from an earlier channel keeps its order and only the row changes: B03
                // followed by D10 leads to order 3, row 10.
                if (nextOrder < 0) nextOrder = order + 1 < m.songLength ? order + 1 : 0;
            }
        }
        // Speed 3 at 134 bpm without delay gives 3 * 822 = 2466 frames, about 56 ms.
        int64_t rowFrames = static_cast<int64_t>(speed) * (1 + delay) * framesPerTick(bpm);
        if (row == 0) walk.starts.push_back({order, frames / 44100.0, rowFrames / 44100.0});
        frames += rowFrames;
        if (nextRow >= 0) {
            order = nextOrder;
            row = nextRow;
        } else if (++row >= rows) {
            row = 0;
            if (++order >= m.songLength) order = m.restart;
        }
    }
    walk.seconds = frames / 44100.0;
    return walk;
}
