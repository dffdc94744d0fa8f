#include "geometry/trig_cache.h"

// Every slot starts as the entry for +0.0, which is then a true entry: sin(+0) = +0
// (zero-filled already) and cos(+0) = 1.
TrigMemo sineMemo;
TrigMemo cosineMemo = [] {
    TrigMemo memo{};
    for (double& value : memo.values) value = 1.0;
    return memo;
}();
