#!/usr/bin/env python3
"""Holds the code to its layers: every #include "folder/..." of the production code
and every library a folder's CMakeLists links must point to a lower layer (or the
file's own folder), a folder's state.h stays inside it, and only programs, tests
and benchmarks reach a platform backend's own headers.

Usage: check_layers.py [SOURCE_DIR]   (exit 1 and one line per breach)"""
import os
import re
import sys

# Bottom to top; folders on one line are siblings and may not use each other.
LAYERS = [
    ["platform", "assets"],
    ["music", "textures"],
    ["geometry"],
    ["timeline"],
    ["text"],
    ["behaviours"],
    ["script"],
    ["shell"],
    ["tools", "web"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
# Outside the layers: they may use any layer's public headers (and, being white-box,
# a folder's state.h), and nothing may include them.
OUTSIDE = {"tests", "bench"}
BACKENDS = ("platform/sdl/", "platform/win32/", "platform/headless/", "platform/web/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINK = re.compile(r"target_link_libraries\(\s*isoline_(\w+)([^)]*)\)", re.S)


def source_files(root):
    for top in list(LEVEL) + sorted(OUTSIDE):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp", ".inc")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def breaches(root):
    for path in source_files(root):
        home = path.split("/")[0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                used = target.split("/")[0]
                where = f"{path}:{number}: includes {target}"
                if used in OUTSIDE and home not in OUTSIDE:
                    yield f"{where}, which only tests and benchmarks may use"
                if used not in LEVEL or home in OUTSIDE:
                    continue
                if used != home and LEVEL[used] >= LEVEL[home]:
                    kind = "a sibling" if LEVEL[used] == LEVEL[home] else "a higher layer"
                    yield f"{where}: {used}/ is {kind} of {home}/"
                if target.endswith("/state.h") and used != home:
                    yield f"{where}: {used}/state.h is private to {used}/"
                if target.startswith(BACKENDS) and home not in ("platform", "tools", "web") and not (
                    path.startswith(BACKENDS)
                ):
                    yield f"{where}: a backend's own header; subsystems call platform/platform.h"
    for home in LEVEL:
        cmake = os.path.join(root, home, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        with open(cmake, encoding="utf-8") as f:
            text = f.read()
        for match in LINK.finditer(text):
            if match.group(1) != home:
                continue
            for used in re.findall(r"\bisoline_(\w+)", match.group(2)):
                if used in LEVEL and used != home and LEVEL[used] >= LEVEL[home]:
                    yield f"{home}/CMakeLists.txt: isoline_{home} links isoline_{used}, not below it"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    found = list(breaches(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} breach(es) of the layer order (bottom to top: "
              + " > ".join("|".join(f) for f in LAYERS) + ")")
        return 1
    print("layers: every include and library link points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
