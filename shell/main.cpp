/*
 * Checks the command line against the production's length, then either prints a text and returns
 * or hands the options to runProduction, whose result becomes the exit status.
 */
#include "isoline_version.h"
#include "script/production_script.h"
#include "shell/options.h"
#include "shell/production.h"
#include "timeline/tracks.h"

#include <cstdio>

int main(int argc, char** argv) {
    computeProductionEnd(productionScript);  // the limit of --start
    const ParsedOptions parsed = parsePlayerOptions(argc, argv, static_cast<int32_t>(productionEnd()));
    switch (parsed.verdict) {
        case OptionsVerdict::Help: std::printf("%s\n%s", playerUsage, playerHelp); return 0;
        case OptionsVerdict::Version: std::printf("isoline %s\n", ISOLINE_VERSION); return 0;
        case OptionsVerdict::Error:
            // Goes to standard error, unlike the help and version texts, so standard output stays
            // empty.
            std::fprintf(stderr, "isoline: %s\n%s", parsed.error.c_str(), playerUsage);
            return 1;
        case OptionsVerdict::Run: break;
    }
    return runProduction(parsed.options);
}
