// Reads what the tests need to know about a JPEG file: its frame and scan structure from the markers,
// its header facts and pixels through libjpeg. Errors are reported, never fatal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JpegMarkers {
    bool startsWithSoi = false;
    bool endsWithEoi = false;         // the last two bytes are the end-of-image marker
    std::vector<uint8_t> frameTypes;  // second byte of every start-of-frame marker (0xC0 = baseline)
    int scans = 0;                    // start-of-scan markers
    std::string error;                // empty when the marker walk reached the end-of-image marker
};

// Walks the marker segments and the entropy-coded data between them.
JpegMarkers walkJpegMarkers(const uint8_t* data, size_t size);

struct JpegHeader {
    int width = 0, height = 0;
    int components = 0;
    int colorSpace = 0;  // libjpeg's J_COLOR_SPACE of the stored data
    int precision = 0;   // bits per sample
    bool progressive = false;
    bool arithmetic = false;
    bool multipleScans = true;
    std::vector<int> hSampling, vSampling;  // per component
    std::vector<uint8_t> rgb;               // decoded pixels, 3 bytes each, first row first
    long warnings = 0;                      // libjpeg's count of corrupt-data warnings
    std::string error;                      // libjpeg's message when decoding failed
};

// Decodes through libjpeg from memory with default parameters (RGB output).
JpegHeader probeJpeg(const uint8_t* data, size_t size);
