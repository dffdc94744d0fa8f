#!/usr/bin/env python3
"""Every C++ file of the project is laid out as .clang-format says: runs
clang-format --dry-run --Werror over them and lists the files it would change.

Usage: check_format.py [SOURCE_DIR]   (exit 1 when any file differs)"""
import os
import subprocess
import sys

FOLDERS = ["platform", "assets", "music", "textures", "geometry", "timeline", "text", "behaviours", "script",
           "shell", "tools", "web", "tests", "bench"]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    files = []
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            files += [os.path.join(folder, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
    # One clang-format for all of them: it names every file it would change.
    run = subprocess.run(["clang-format", "--dry-run", "--Werror", "--style=file", *files], cwd=root,
                         capture_output=True, text=True)
    differing = sorted({os.path.relpath(line.split(":")[0], root) for line in run.stderr.splitlines()
                        if ": error: " in line})
    if run.returncode != 0 and not differing:
        print(run.stderr)
        return 1
    for path in differing:
        print(f"{path}: not as .clang-format lays it out (clang-format -i {path})")
    print(f"format: {len(files) - len(differing)} of {len(files)} files as .clang-format lays them out")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
