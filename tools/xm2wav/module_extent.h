// How far an XM module's own headers say it reaches, against the bytes it has:
// a file cut short still loads (the loader reads zeros past the end), and what
// lay past the cut plays silent. xm2wav warns with this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModuleExtent {
    int64_t expected = 0;             // bytes the headers account for, up to the last sample's data
    int64_t missing = 0;              // expected minus the file's size, 0 when nothing is missing
    bool headersCut = false;          // a header lies past the end: missing is then only a lower bound
    std::vector<int> cutPatterns;     // patterns whose packed data is not wholly in the file
    std::vector<int> cutInstruments;  // instruments (1-based, as cells name them) whose samples are cut
};

// Walks the header, the pattern headers and the instruments as the loader lays
// them out (9 pattern header bytes, 40-byte sample headers). Bytes past the end
// read as zero, so a cut header ends the walk where the loader would stop.
ModuleExtent moduleExtent(const std::vector<uint8_t>& bytes);
// "2, 5-7": the numbers in order, runs joined.
std::string numberList(const std::vector<int>& numbers);
