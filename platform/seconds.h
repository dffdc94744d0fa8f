// Seconds as the programs' command lines take them: decimal text with at most two
// decimals, read into clock units (hundredths of a second). One reader for every
// program, so that a time that one accepts means the same to all the others.
// Pure text arithmetic: no system calls, no floating point.
#pragma once

#include <cstdint>
#include <string>

// Reads "95", "95.5" or "95.50" as 9550 clock units, digit by digit, so that no
// binary rounding moves a time by a unit. Refuses everything else: a sign, an
// exponent (1e1), hexadecimal (0x10), a bare dot (.5, 10.), spaces, a third
// decimal, and more than 7 whole digits (past what 32-bit clock units hold).
// False leaves *clockUnits untouched.
bool parseSeconds(const char* text, int32_t* clockUnits);
// Clock units as seconds with two decimals, the form parseSeconds reads: 17376 -> "173.76".
std::string secondsText(int32_t clockUnits);
