// Assertions on documented preconditions. A rule written in a header's comment
// ("never while the audio thread runs", "scene 1..sceneCount") is kept by an
// ISOLINE_ASSERT beside it: on in the checked builds (ISOLINE_SANITIZE=address or
// thread define ISOLINE_CHECKED), compiled out of the plain and release builds, so
// the picture, the sound and the timing of the production are the same with or
// without them. The condition is not evaluated when checks are off: it must have
// no side effect.
#pragma once

#if defined(ISOLINE_CHECKED)
#include <cstdio>
#include <cstdlib>

// Prints "file:line: rule broken: CONDITION (RULE)" on standard error and aborts.
[[noreturn]] inline void platformAssertionFailed(const char* file, int line, const char* condition, const char* rule) {
    std::fprintf(stderr, "%s:%d: rule broken: %s (%s)\n", file, line, condition, rule);
    std::fflush(stderr);
    std::abort();
}
#define ISOLINE_ASSERT(condition, rule) \
    ((condition) ? (void)0 : platformAssertionFailed(__FILE__, __LINE__, #condition, rule))
#else
#define ISOLINE_ASSERT(condition, rule) ((void)sizeof((condition) ? 1 : 0))
#endif
