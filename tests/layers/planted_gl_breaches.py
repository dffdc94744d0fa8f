#!/usr/bin/env python3
"""The GL rule of check_layers.py on a planted tree: each planted breach must be
found, and nothing the rule allows (render/, the platform's context headers, a
comment, an allowed test) may be reported. A rule that stops finding breaches
fails here, not silently.

Usage: planted_gl_breaches.py   (exit 1 and the difference when the rule is off)"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

PLANTED = {
    # path: (contents, the breaches expected, as "path:line" prefixes)
    "render/gl11_ok.cpp": ("#include <GL/gl.h>\nvoid a() { glClear(0); }\n", []),
    "platform/headless/context.cpp": ("#include <EGL/egl.h>\n#include <GL/gl.h>\n", []),
    "platform/sdl/window.cpp": ("void b() { glFinish(); }\n", ["platform/sdl/window.cpp:1"]),
    "textures/upload.cpp": ("#include <GL/gl.h>\n", ["textures/upload.cpp:1"]),
    "geometry/draw.cpp": ("// glDrawElements(...) in a comment is fine\nvoid c() { glDrawElements(4, 0, 0, 0); }\n",
                          ["geometry/draw.cpp:2"]),
    "shell/es.cpp": ("#include <GLES3/gl3.h>\n", ["shell/es.cpp:1"]),
    "tools/capture/read.cpp": ("void d() { glReadPixels (0, 0, 1, 1, 0, 0, 0); }\n", ["tools/capture/read.cpp:1"]),
    "tests/timeline/view_test.cpp": ("#include <GL/gl.h>\nvoid e() { glViewport(0, 0, 1, 1); }\n",
                                     ["tests/timeline/view_test.cpp:1", "tests/timeline/view_test.cpp:2"]),
    "bench/frames/frame_profile.cpp": ("#include <GL/gl.h>\nvoid f() { glFlush(); }\n", []),
    "timeline/names.cpp": ("void g() { glyphCount(); renderClear(1); }\n", []),
}


def main():
    with tempfile.TemporaryDirectory() as root:
        for path, (text, _) in PLANTED.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        found = list(check_layers.gl_breaches(root))
    expected = sorted(where for _, wheres in PLANTED.values() for where in wheres)
    reported = sorted(line.split(": ", 1)[0] for line in found if not line.endswith("there is no such file"))
    if reported != expected:
        print("planted GL breaches: expected", expected)
        print("                     reported", reported)
        return 1
    print(f"layers: the GL rule finds all {len(expected)} planted breaches and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
