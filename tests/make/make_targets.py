#!/usr/bin/env python3
"""The Makefile as a newcomer and CI use it:
- what each goal runs, read from `make -n` (nothing is built): the install profile it
  asks for and the presets of CMakePresets.json it configures, builds and tests with;
- that a make target and the preset workflow of the same name run the same presets;
- `make help`: one screen, naming only real targets;
- `make run` with a stub production: the production's own ends, 0 and 27 (Escape), are
  success, any other status fails make, and ARGS reach the program.

Usage: make_targets.py SOURCE_DIR   (exit 1 and one line per fault)"""
import json
import os
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
MAKEFILE = os.path.join(SOURCE, "Makefile")
faults = []


# What a make above this test (make test runs it) would hand down to the makes here:
# its options and command-line variables, and the Makefile's variables from the environment.
INHERITED = {"MAKEFLAGS", "MFLAGS", "GNUMAKEFLAGS", "MAKELEVEL", "MAKEOVERRIDES", "DEPS", "JOBS", "WERROR", "ARGS"}


def make(*args, cwd=SOURCE, env=None):
    clean = {name: value for name, value in os.environ.items() if name not in INHERITED}
    result = subprocess.run(["make", "-f", MAKEFILE, "JOBS=2", *args], cwd=cwd, capture_output=True, text=True,
                            env={**clean, **(env or {})})
    return result.returncode, result.stdout + result.stderr


# (goal and variables, what its commands must hold, what they must not)
DRY_RUNS = [
    ([], ["scripts/install-deps run\n", "cmake --preset default >", "cmake --build --preset default -j2"],
     ["ctest", "windows", "install-deps test"]),
    (["run"], ["scripts/install-deps run\n", "cmake --preset default >", "cmake --build --preset production -j2",
               "build/shell/isoline --windowed"], ["cmake --build --preset default", "install-deps test"]),
    (["video"], ["scripts/install-deps video\n", "cmake --build --preset default -j2"], ["install-deps test"]),
    (["web"], ["scripts/install-deps web\n", "cmake --preset web >", "cmake --build --preset web -j2"],
     ["install-deps test", "--preset default"]),
    (["web", "build"], ["scripts/install-deps test\n"], []),
    (["test-asan"], ["scripts/install-deps test\n", "cmake --preset asan >", "cmake --build --preset asan -j2",
                     "ctest --preset asan -j2"], ["ci-"]),
    (["test-asan", "WERROR=ON"], ["cmake --preset ci-asan >", "ctest --preset asan -j2"], ["cmake --preset asan "]),
    (["test-tsan"], ["cmake --preset tsan >", "cmake --build --preset tsan -j2", "ctest --preset tsan -j2"], []),
    (["windows"], ["cmake --preset windows >", "cmake --build --preset windows -j2", "i686-w64-mingw32-strip"],
     ["build-windows-jpeg"]),
    # The release packs the page too, so it builds it first.
    (["dist"], ["scripts/install-deps test\n", "cmake --build --preset web -j2", "scripts/make-dist", "--web out/web",
                "tests/dist/check_dist.py"], []),
    # CI's chain: every part with warnings as errors.
    (["test"], ["scripts/install-deps test\n", "cmake --preset ci-default >", "ctest --preset default -j2",
                "cmake --preset ci-asan >", "ctest --preset asan -j2", "cmake --preset ci-tsan >",
                "ctest --preset tsan -j2", "cmake --preset ci-windows >", "tests/windows/wine_test.py",
                "scripts/windows32-guest", "--short", "scripts/make-dist", "tests/dist/check_dist.py"],
     ["cmake --preset default ", "cmake --preset asan ", "cmake --preset windows "]),
]

for args, wanted, unwanted in DRY_RUNS:
    goal = " ".join(["make"] + args)
    status, out = make("-n", "ARGS=--windowed", *args)
    if status != 0:
        faults.append(f"{goal} -n: status {status}\n{out}")
        continue
    faults += [f"{goal} runs no '{w.strip()}'" for w in wanted if w not in out]
    faults += [f"{goal} runs '{u.strip()}'" for u in unwanted if u in out]

# A workflow preset runs configure, build and test presets of its own name; a ci- one
# differs from the plain one only in the configure preset, which is what make relies
# on when it configures ci-NAME and builds and tests with NAME.
with open(os.path.join(SOURCE, "CMakePresets.json"), encoding="utf-8") as f:
    presets = json.load(f)
by_kind = {kind: {p["name"]: p for p in presets[kind]} for kind in ("configurePresets", "buildPresets", "testPresets")}
for workflow in presets["workflowPresets"]:
    name = workflow["name"]
    kinds = [step["type"] for step in workflow["steps"]]
    if any(step["name"] != name for step in workflow["steps"]) or kinds[:2] != ["configure", "build"]:
        faults.append(f"workflow {name} runs {workflow['steps']}")
    if name.startswith("ci-"):
        plain = name[3:]
        for kind in ("buildPresets", "testPresets"):
            ci = by_kind[kind].get(name)
            if ci is not None and ci != {"name": name, "inherits": plain, "configurePreset": name}:
                faults.append(f"{kind} {name} is more than {plain} with the configure preset {name}: {ci}")
        if by_kind["configurePresets"][name]["inherits"] != [plain, "werror"]:
            faults.append(f"configure preset {name} is not {plain} with warnings as errors")
    elif kinds == ["configure", "build", "test"]:
        status, out = make("-n", f"test-{name}" if name != "default" else "test", "WERROR=")
        if status != 0 or f"cmake --build --preset {name} " not in out or f"ctest --preset {name} " not in out:
            faults.append(f"make test-{name} does not build and test with the presets of workflow {name}")

# make help: one screen of real targets.
status, out = make("help")
lines = out.splitlines()
listed = [line.split()[0] for line in lines[1:]]
if status != 0 or len(lines) > 24:
    faults.append(f"make help: status {status}, {len(lines)} lines (one screen is 24)")
for required in ("build", "run", "test", "dist", "windows", "help"):
    if required not in listed:
        faults.append(f"make help does not list {required}")
for target in listed:
    if make("-n", "-q", target)[0] not in (0, 1):  # -q: 1 means "would run something"
        faults.append(f"make help lists {target}, which is no target")

# make run against a stub production (built already: -o production).
with tempfile.TemporaryDirectory() as scratch:
    os.makedirs(os.path.join(scratch, "build/shell"))
    stub = os.path.join(scratch, "build/shell/isoline")
    with open(stub, "w", encoding="utf-8") as f:
        f.write('#!/bin/sh\necho "$@" > "$0.args"\nexit "$STUB_STATUS"\n')
    os.chmod(stub, 0o755)
    # (the production's status, whether make succeeds)
    for production, success in [(0, True), (27, True), (1, False), (3, False), (130, False)]:
        status, out = make("-o", "production", "run", "ARGS=--windowed --no-sound", cwd=scratch,
                           env={"DISPLAY": ":1", "STUB_STATUS": str(production)})
        if (status == 0) != success:
            faults.append(f"make run: the production's status {production} gives make's {status}\n{out}")
        with open(stub + ".args", encoding="utf-8") as f:
            if f.read().split() != ["--windowed", "--no-sound"]:
                faults.append("make run does not pass ARGS to the production")
    os.remove(stub + ".args")
    status, out = make("-o", "production", "run", cwd=scratch, env={"DISPLAY": "", "STUB_STATUS": "0"})
    if status == 0 or os.path.exists(stub + ".args") or "xvfb-run" not in out:
        faults.append(f"make run without a display: status {status}, no advice or the production ran\n{out}")

for line in faults:
    print(line)
if faults:
    sys.exit(1)
print(f"make: {len(DRY_RUNS)} goals run what they should, the workflows match, help fits, run reads statuses")
