#!/usr/bin/env python3
"""Holds the code to its layers: every #include "folder/..." of the production code
and every library a folder's CMakeLists links must point to a lower layer (or the
file's own folder), a folder's state.h stays inside it, only programs, tests
and benchmarks reach a platform backend's own headers, and only render/ talks to GL
(platform/ may include the GL and EGL headers to make contexts, never call GL; a
test or benchmark that checks or measures the GL backend itself is named in GL_ALLOWED).
Folders of INNER_RULES are held to more inside (component_breaches).

Usage: check_layers.py [SOURCE_DIR]   (exit 1 and one line per breach)"""
import os
import re
import sys

# Bottom to top; folders on one line are siblings and may not use each other.
LAYERS = [
    ["platform", "assets"],
    ["render"],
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
# The graphics interface: its headers, and any call of a gl* entry point.
GL_HEADER = re.compile(r"^\s*#\s*include\s*[<\"]((?:GL|GLES\d*|EGL|KHR)/[^>\"]+|SDL_opengl[^>\"]*)[>\"]")
GL_CALL = re.compile(r"\bgl[A-Z][A-Za-z0-9_]*\s*\(")
# Tests and benchmarks that may call GL beside the render layer, and why: each
# checks or measures GL's own state or work, which the layer does not show.
GL_ALLOWED = {
    "tests/render/gl11_backend_test.cpp": "the backend's calls against GL's own state",
    "tests/render/flush_policy_test.cpp": "copied texels as GL holds them, whichever way the backend copies",
    "tests/textures/texture_table_gl_test.cpp": "the uploaded textures' parameters and texels as GL holds them",
    "tests/geometry/mesh_drawing_test.cpp": "client arrays, list names and fragments passed, as GL counts them",
    "tests/geometry/startup_meshes_test.cpp": "that every mesh's list exists in GL",
    "tests/timeline/draw_culling_test.cpp": "culled draws against GL's own draw of the same mesh",
    "tests/timeline/scene_draw_test.cpp": "captured textures and the scissor state as GL holds them",
    "tests/text_pages/page_panel_clearance_test.cpp": "glyph positions from GL's feedback mode",
    "tests/text_pages/text_pages_gl_test.cpp": "GL errors and matrix stack depths after drawing",
    "tests/behaviours/fans_chains_tiles_sparks_test.cpp": "spark positions from GL's feedback mode",
    "tests/behaviours/spinning_and_curve_pieces_test.cpp": "the matrices and the matrix mode GL is left with",
    "tests/behaviours/panels_and_overlays_test.cpp": "texture matrices and stack depths as GL holds them",
    "tests/behaviours/families_in_the_production_test.cpp": "GL errors and stack depths after every family",
    "tests/shell/window_test.cpp": "the viewport GL was given",
    "bench/frames/frame_profile.cpp": "wraps GL's entry points to count and time them",
    "bench/frames/draw_fill.cpp": "wraps GL's draw entry points to count each draw's fragments by kind",
    "bench/frames/fill_kind.h": "names the GL state that decides what a fragment costs",
    "bench/frames/fill_kind.cpp": "reads and sets the GL state that decides what a fragment costs",
    "bench/frames/fill_cost.cpp": "times GL's rasteriser on full-screen quads of each fragment kind",
    "bench/frames/fill_floor_bench.cpp": "finishes GL's frames and reads them back to compare two runs",
    "bench/geometry/mesh_build_bench.cpp": "frees GL's lists between timed builds",
    "bench/textures/texture_build_bench.cpp": "frees GL's textures between timed builds",
}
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


# Folders held to more than the layer order inside: their components (x.h with x.cpp)
# include each other without a circle, so that each can be read, and tested, on top of
# the ones it uses; and their state records (state.h) reach, besides the folder's own
# files, only the white-box readers listed, never through one of its other headers.
INNER_RULES = {
    "music": {"state_readers": ["tests/music", "tests/fuzz", "bench/music"]},
}


def folder_includes(root, folder):
    """{component: set of components of the same folder it includes}, over the folder's
    own files (not its subfolders)."""
    edges = {}
    for name in sorted(os.listdir(os.path.join(root, folder))):
        if not name.endswith((".h", ".cpp", ".inc")):
            continue
        component = name.rsplit(".", 1)[0]
        with open(os.path.join(root, folder, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                match = INCLUDE.match(line)
                if not match or os.path.dirname(match.group(1)) != folder:
                    continue
                used = os.path.basename(match.group(1)).rsplit(".", 1)[0]
                if used != component:
                    edges.setdefault(component, set()).add(used)
    return edges


def include_circle(edges):
    """One circle of `edges` as a list of components, first repeated at the end, or None."""
    finished = set()

    def walk(node, path):
        if node in path:
            return path[path.index(node):] + [node]
        if node in finished:
            return None
        for used in sorted(edges.get(node, ())):
            circle = walk(used, path + [node])
            if circle:
                return circle
        finished.add(node)
        return None

    for node in sorted(edges):
        circle = walk(node, [])
        if circle:
            return circle
    return None


def component_breaches(root):
    for folder, rule in INNER_RULES.items():
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        circle = include_circle(folder_includes(root, folder))
        if circle:
            yield f"{folder}/: include circle " + " -> ".join(circle)
        state = f"{folder}/state.h"
        readers = {folder, *rule["state_readers"]}
        for path in source_files(root):
            home = os.path.dirname(path)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match or match.group(1) != state:
                        continue
                    if home not in readers:
                        yield f"{path}:{number}: includes {state}, which only {', '.join(sorted(readers))} may read"
                    elif home == folder and path.endswith(".h") and path != state:
                        yield f"{path}:{number}: a header of {folder}/ passes its state records on"


def gl_breaches(root):
    for path in source_files(root):
        home = path.split("/")[0]
        if home == "render":
            continue
        allowed = path in GL_ALLOWED
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                where = f"{path}:{number}"
                header = GL_HEADER.match(line)
                if header and not allowed and home != "platform":
                    yield f"{where}: includes <{header.group(1)}>; only render/ (and platform/, to make contexts) may"
                code = line.split("//", 1)[0]
                call = GL_CALL.search(code)
                if call and not allowed:
                    yield f"{where}: calls {call.group(0).rstrip('( ')}; GL is called through render/render.h only"
    for path in sorted(GL_ALLOWED):
        if not os.path.exists(os.path.join(root, path)):
            yield f"{path}: allowed to call GL in GL_ALLOWED, but there is no such file"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    found = list(breaches(root)) + list(component_breaches(root)) + list(gl_breaches(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} breach(es) of the layer order (bottom to top: "
              + " > ".join("|".join(f) for f in LAYERS) + ")")
        return 1
    print("layers: every include and library link points down, and only render/ calls GL")
    return 0


if __name__ == "__main__":
    sys.exit(main())
