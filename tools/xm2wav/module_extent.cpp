/*
 * Follows the sizes stored in an XM module's headers to find where the file should end, and notes
 * which patterns and instruments reach past its real end. One running offset goes from the main
 * header through the patterns to the instruments, and each step depends on the one before. The
 * same module has a helper that turns the resulting number lists into short text.
 */
#include "tools/xm2wav/module_extent.h"

namespace {

// Little-endian reads that return zero past the end of the file.
struct Bytes {
    const std::vector<uint8_t>& data;
    // Takes a 64-bit offset because stored 32-bit sizes can push the walk far beyond the file; the
    // bounds test comes before the narrowing to size_t.
    uint32_t u8(int64_t at) const {
        return at >= 0 && at < static_cast<int64_t>(data.size()) ? data[static_cast<size_t>(at)] : 0;
    }
    uint32_t u16(int64_t at) const { return u8(at) | u8(at + 1) << 8; }
    uint32_t u32(int64_t at) const { return u16(at) | u16(at + 2) << 16; }
};

constexpr int64_t patternHeaderBytes = 9;
constexpr int64_t sampleHeaderBytes = 40;

}  // namespace

ModuleExtent moduleExtent(const std::vector<uint8_t>& bytes) {
    const Bytes in{bytes};
    const int64_t size = static_cast<int64_t>(bytes.size());
    ModuleExtent extent;
    int64_t at = 60 + in.u32(60);
    const uint32_t patternCount = in.u16(70), instrumentCount = in.u16(72);
    for (uint32_t p = 0; p < patternCount; ++p) {
        if (at + patternHeaderBytes > size) extent.headersCut = true;
        const int64_t end = at + patternHeaderBytes + in.u16(at + 7);
        // Pattern numbers are 0-based here. In a 1000-byte file, a pattern at 990 with 100 packed
        // bytes ends at 990 + 9 + 100 = 1099 and is listed.
        if (end > size) extent.cutPatterns.push_back(static_cast<int>(p));
        at = end;
    }
    for (uint32_t i = 0; i < instrumentCount; ++i) {
        const int64_t start = at;
        if (start + 29 > size) extent.headersCut = true;
        const uint32_t samples = in.u16(start + 27);
        at = start + in.u32(start);
        int64_t data = 0;
        for (uint32_t s = 0; s < samples && s < 16; ++s) {
            if (at + sampleHeaderBytes > size) extent.headersCut = true;
            // An instrument's sample headers all come before its sample data, so the lengths are
            // summed first and skipped together after the loop.
            data += in.u32(at);
            at += sampleHeaderBytes;
        }
        at += data;
        if (at > size) extent.cutInstruments.push_back(static_cast<int>(i + 1));
    }
    extent.expected = at;
    extent.missing = at > size ? at - size : 0;
    return extent;
}

std::string numberList(const std::vector<int>& numbers) {
    std::string text;
    // i marks the start of a run and j its end: 1, 2, 4 gives "1-2, 4".
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j > i) text += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}
