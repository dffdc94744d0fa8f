/*
 * Converts between decimal seconds text and whole hundredths: the parser gathers all digits into
 * one integer, and the formatter splits it again at 100.
 */
#include "platform/seconds.h"

#include <cstdio>

bool parseSeconds(const char* text, int32_t* clockUnits) {
    int32_t units = 0;
    int whole = 0, decimals = 0;
    bool dot = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (*c < '0' || *c > '9') return false;
        // At most 7 + 2 digits reach units, so the largest value, 999999999, fits int32_t.
        if (dot ? ++decimals > 2 : ++whole > 7) return false;
        units = units * 10 + (*c - '0');
    }
    // A dot needs digits on both sides: ".5" and "10." are typing slips, not times.
    if (whole == 0 || (dot && decimals == 0)) return false;
    // Scales to hundredths: "7.5" leaves 75 with one decimal and becomes 750.
    for (; decimals < 2; ++decimals) units *= 10;
    *clockUnits = units;
    return true;
}

std::string secondsText(int32_t clockUnits) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld.%02ld", static_cast<long>(clockUnits / 100),
                  static_cast<long>(clockUnits % 100));
    return text;
}
