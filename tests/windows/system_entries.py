#!/usr/bin/python3
"""Checks that the 32-bit build's functions that the system calls realign their stack.

32-bit Windows calls a thread's entry, a window procedure or an exit handler with a
4-byte-aligned stack; GCC's i686 code assumes 16 bytes on entry and keeps SSE2 values
in 16-byte-aligned stack slots (movaps), which fault when the stack is not. So each
such entry must begin by aligning its own stack (`and $0xfffffff0,%esp`).

Reads the disassembly of the Win32 backend's object files (objdump -d) and checks:
  - every __stdcall function they define (a WINAPI or CALLBACK one, named NAME@BYTES):
    those are what the system calls;
  - the exit handler, which the C run-time calls (plain cdecl, so named here);
  - and that each entry of the table below is found, so that a rename is not a pass.
Usage: system_entries.py OBJECT_FOLDER (the backend's CMakeFiles folder in build-windows)
Exits 0 when every entry realigns, 1 otherwise.
"""
import os
import re
import subprocess
import sys

OBJDUMP = "i686-w64-mingw32-objdump"
# Entries that must be present: (a part of the demangled name, what calls it).
EXPECTED = [
    ("runThread(void*)@4", "CreateThread, the player's thread"),
    ("classProcedure(HWND__*, unsigned int, unsigned int, long)@16", "DispatchMessage, the window procedure"),
    ("restoreAtExit()", "the C run-time's exit, the atexit handler"),
]
CDECL_ENTRIES = ["restoreAtExit()"]
REALIGN = re.compile(r"\band\s+\$0xfffffff0,%esp")
HEADER = re.compile(r"^[0-9a-f]+ <(.*)>:$")
PROLOGUE = 8  # instructions in which the realignment must come


def functions(path):
    """{demangled name: its first instructions} of an object file."""
    listing = subprocess.run([OBJDUMP, "-d", "-C", "--no-show-raw-insn", path], capture_output=True,
                             text=True, check=True, timeout=120).stdout
    found, current = {}, None
    for line in listing.splitlines():
        header = HEADER.match(line)
        if header:
            current = header.group(1)
            found[current] = []
        elif current is not None and "\t" in line and len(found[current]) < PROLOGUE:
            found[current].append(line.split("\t", 1)[1])
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    objects = [os.path.join(folder, name) for folder, _, names in os.walk(sys.argv[1])
               for name in names if name.endswith(".obj") and "win32" in folder]
    if not objects:
        print(f"system_entries.py: no Win32 backend objects under {sys.argv[1]}", file=sys.stderr)
        return 1
    failures = []
    seen = {}
    for path in sorted(objects):
        for name, prologue in functions(path).items():
            stdcall = re.search(r"@\d+$", name) is not None
            if stdcall or any(entry in name for entry in CDECL_ENTRIES):
                realigns = any(REALIGN.search(instruction) for instruction in prologue)
                seen[name] = realigns
                print(("PASS " if realigns else "FAIL ") + f"{os.path.basename(path)}: {name} "
                      + ("realigns its stack" if realigns else "does not realign its stack"))
                if not realigns:
                    failures.append(name)
    for part, caller in EXPECTED:
        if not any(part in name for name in seen):
            print(f"FAIL no entry {part} (called by {caller}) in the backend's objects")
            failures.append(part)
    print(f"FAILED: {len(failures)} entries" if failures else "passed: every system entry realigns")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
