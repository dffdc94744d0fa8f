#!/usr/bin/env python3
"""xm2wav built for node gives what the native xm2wav gives: the same WAV bytes,
the same trace, the same exit status, for every module named and for a table of
options. Prints one line per case and 'N passed, N failed'.

Usage: xm2wav_node_test.py --node NODE --native XM2WAV --script XM2WAV.JS MODULE..."""
import argparse
import os
import subprocess
import sys
import tempfile

# (name, arguments before the output, arguments after it); None: no output file.
CASES = [
    ("one pass", [], []),
    ("22050 Hz, 3 s", [], ["--rate", "22050", "--seconds", "3"]),
    ("trace of 200 ticks", ["--trace", "200"], None),
    ("replay trace of 200 ticks", ["--replay-trace", "200"], None),
]


def run(command, output):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    data = b""
    if output and os.path.exists(output):
        with open(output, "rb") as f:
            data = f.read()
        os.remove(output)
    return done.returncode, done.stdout, data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("modules", nargs="+")
    args = parser.parse_args()
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="isoline-xm2wav-node-") as scratch:
        # A module that is not there: both refuse it the same way.
        for module in args.modules + [os.path.join(scratch, "missing.xm")]:
            for name, before, after in CASES:
                outputs = [None, None]
                commands = []
                for k, program in enumerate([[args.native], [args.node, args.script]]):
                    command = program + before + [module]
                    if after is not None:
                        outputs[k] = os.path.join(scratch, f"out-{k}.wav")
                        command += [outputs[k]] + after
                    commands.append(command)
                native = run(commands[0], outputs[0])
                node = run(commands[1], outputs[1])
                label = f"{os.path.basename(module)}, {name}"
                what = [part for part, a, b in zip(("exit status", "standard output", "WAV"), native, node) if a != b]
                if what:
                    failed += 1
                    print(f"FAIL {label}: the {', '.join(what)} differ (native {native[0]}, node {node[0]})")
                else:
                    passed += 1
                    print(f"ok   {label}: exit {native[0]}, {len(native[2])} WAV bytes, {len(native[1])} trace bytes")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
