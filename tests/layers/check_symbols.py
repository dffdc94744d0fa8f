#!/usr/bin/env python3
"""The layer order in the built libraries: every symbol a folder's library leaves
undefined must be defined by a library of a lower layer (or by a system library),
never by its own layer's sibling or a layer above. This catches what an include
check cannot: a routine declared by hand and called upwards.

Usage: check_symbols.py BUILD_DIR   (exit 1 and one line per breach)"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import LAYERS, LEVEL  # noqa: E402


def symbols(archive, *flags):
    out = subprocess.run(["nm", "--format=posix", *flags, archive], capture_output=True, text=True, check=True)
    names = set()
    for line in out.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 2 and not fields[0].endswith(":") and not fields[0].endswith("]"):
            names.add((fields[0], fields[1]))
    return names


def main():
    build = sys.argv[1]
    libraries = {}
    for folder in LEVEL:
        archive = os.path.join(build, folder, f"libisoline_{folder}.a")
        if os.path.exists(archive):
            libraries[folder] = archive
    # Backends and the tools' file library live in platform/ under other names.
    platform_dir = os.path.join(build, "platform")
    extra = [os.path.join(platform_dir, n) for n in sorted(os.listdir(platform_dir)) if n.endswith(".a")]
    defined_by = {}
    for folder, archive in libraries.items():
        for name, kind in symbols(archive, "--defined-only"):
            if kind in "TDBRVW":
                defined_by.setdefault(name, folder)
    for archive in extra:
        for name, kind in symbols(archive, "--defined-only"):
            if kind in "TDBRVW":
                defined_by.setdefault(name, "platform")
    found = []
    for folder, archive in libraries.items():
        for name, kind in symbols(archive, "--undefined-only"):
            owner = defined_by.get(name)
            if owner is None or owner == folder:
                continue
            if LEVEL[owner] >= LEVEL[folder]:
                found.append(f"libisoline_{folder}.a uses {name}, defined in {owner}/ (not below {folder}/)")
    for line in sorted(set(found)):
        print(line)
    if found:
        print(f"{len(set(found))} upward symbol reference(s); bottom to top: "
              + " > ".join("|".join(f) for f in LAYERS))
        return 1
    print(f"layers: the undefined symbols of {len(libraries)} libraries are all defined below them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
