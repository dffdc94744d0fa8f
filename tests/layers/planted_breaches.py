#!/usr/bin/env python3
"""check_layers.py on tiny source trees, each with one breach planted in a tree that
has none: every rule must name its breach (and exit 1), and the clean tree must pass.

Usage: planted_breaches.py   (exit 1 and the cases that went wrong)"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_layers.py")
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

# A tree that keeps every rule: a music component on top of another, the records read
# by music's own .cpp, its tests and the fuzz target, a lower layer used from above.
CLEAN = {
    "platform/platform.h": "",
    "music/state.h": "",
    "music/song.h": "",
    "music/song.cpp": '#include "music/song.h"\n#include "music/state.h"\n',
    "music/player.h": '#include "music/song.h"\n',
    "music/player.cpp": '#include "music/player.h"\n#include "music/state.h"\n#include "platform/platform.h"\n',
    "geometry/mesh.cpp": '#include "music/player.h"\n',
    "geometry/CMakeLists.txt": "target_link_libraries(isoline_geometry PUBLIC isoline_music)\n",
    "tests/music/player_test.cpp": '#include "music/state.h"\n',
    "tests/fuzz/fuzz_module.cpp": '#include "music/state.h"\n',
    # The files the GL rule lets call GL, so that its list names no missing file.
    **{path: "" for path in check_layers.GL_ALLOWED},
}

# (what is planted, files added or replaced, what the report must say)
CASES = [
    ("an include of a higher layer", {"music/mixer.cpp": '#include "geometry/mesh.h"\n'}, "a higher layer"),
    ("an include of a sibling", {"music/mixer.cpp": '#include "textures/texture.h"\n'}, "a sibling"),
    ("another folder's state records", {"geometry/field.cpp": '#include "geometry/field.h"\n#include "music/state.h"\n'},
     "music/state.h is private to music/"),
    ("a backend's own header", {"music/mixer.cpp": '#include "platform/sdl/audio.h"\n'}, "a backend's own header"),
    ("test code in the production", {"music/mixer.cpp": '#include "tests/support/scratch.h"\n'},
     "only tests and benchmarks may use"),
    ("a library linked upwards", {"music/CMakeLists.txt": "target_link_libraries(isoline_music PRIVATE isoline_geometry)\n"},
     "isoline_music links isoline_geometry"),
    ("a circle of music components", {"music/song.h": '#include "music/player.h"\n'},
     "music/: include circle player -> song -> player"),
    ("music's records read by other tests", {"tests/shell/options_test.cpp": '#include "music/state.h"\n'},
     "tests/shell/options_test.cpp:1: includes music/state.h, which only"),
    ("music's records through its header", {"music/player.h": '#include "music/state.h"\n'},
     "music/player.h:1: a header of music/ passes its state records on"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failed = []
    status, report = run(CLEAN)
    if status != 0:
        failed.append(f"the clean tree: status {status}\n{report}")
    for name, planted, expected in CASES:
        status, report = run({**CLEAN, **planted})
        if status != 1 or expected not in report:
            failed.append(f"{name}: status {status}, expected 1 and '{expected}' in\n{report}")
    for line in failed:
        print(line)
    if failed:
        return 1
    print(f"layers: the clean tree passes and each of {len(CASES)} planted breaches is named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
