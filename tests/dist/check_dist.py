#!/usr/bin/python3
"""Checks the release archives as a person who downloads them would find them:
lists each archive, checks its entries, unpacks the Linux one into a scratch
folder and runs its programs there (--version, --help, xm2wav on the module,
isoline headless-less checks), and checks that the Linux programs need no shared
library beyond what SDL2, libjpeg and Mesa's GL bring on Debian 12 (apt install
libsdl2-2.0-0 libjpeg62-turbo libgl1 libgl1-mesa-dri) and the C and C++ run-times:
each library's package, by dpkg, within apt's dependency closure of those.
The page's archive is unpacked too, served with python3 -m http.server as its
README says, and played for a few seconds in headless chromium
(tests/dist/play_web.mjs).

usage: check_dist.py DIST_FOLDER VERSION
"""
import os
import re
import select
import subprocess
import sys
import tarfile
import tempfile
import zipfile

# What a fresh Debian 12 is given for the Linux archive (isoline.nfo says the same):
# SDL2, libjpeg and Mesa's GL (libgl1 is the GL every Mesa install brings, and SDL
# loads it for its window); the C and C++ run-times are in every Debian system.
RUNTIME_PACKAGES = ["libsdl2-2.0-0", "libjpeg62-turbo", "libgl1", "libgl1-mesa-dri"]
BASE_PACKAGES = {"libc6", "libstdc++6", "libgcc-s1"}
LINUX_ENTRIES = {"isoline", "xm2wav", "README.md", "isoline.xm", "isoline.nfo", "LICENSE", "LICENSE-font.txt"}
WINDOWS_ENTRIES = {"isoline.exe", "xm2wav.exe", "README.txt", "isoline.xm", "isoline.nfo", "LICENSE",
                   "LICENSE-font.txt"}
# The page's archive holds at least these (and the production's loader and
# WebAssembly, whatever the build names them), in a folder of its own.
WEB_ENTRIES = {"index.html", "page.js", "music-worklet.js", "isoline-music.wasm", "README.txt", "LICENSE",
               "LICENSE-font.txt"}
# What only the source tree has: a release text that names one sends its reader nowhere.
SOURCE_ONLY = [b"make run", b"make test", b"make web", b"scripts/install-deps", b"isoline-capture", b"isoline-inspect",
               b"build/"]

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def list_archive(path, entries, expected, what):
    """Prints an archive's (size, name) entries and checks the names against `expected`."""
    print(f"{path}:")
    for size, name in entries:
        print(f"  {size:>9} {name}")
    folder = os.path.basename(path).split("-linux")[0].split("-win32")[0]
    check({name for _, name in entries} == {f"{folder}/{n}" for n in expected},
          f"the {what} archive holds " + ", ".join(sorted(expected)))


def package_closure(packages):
    """The packages apt installs for `packages`: their dependencies, recursively (no network)."""
    out = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
               "--no-breaks", "--no-replaces", "--no-enhances", *packages]).stdout
    return {line.split(":")[0] for line in out.splitlines() if line and not line.startswith(" ")}


def package_of(library):
    """The Debian package (amd64) that holds a shared library, from dpkg's records."""
    out = run(["dpkg", "-S", f"/usr/lib/x86_64-linux-gnu/{library}"]).stdout
    out = out or run(["dpkg", "-S", f"/lib/x86_64-linux-gnu/{library}"]).stdout
    return out.split(":")[0] if out else None


def needed(path):
    out = run(["objdump", "-p", path]).stdout
    return [line.split()[1] for line in out.splitlines() if line.strip().startswith("NEEDED")]


def served(folder):
    """python3 -m http.server in `folder` on a free port of 127.0.0.1, as the page's
    README says to serve it; returns the process and its URL."""
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1"], cwd=folder,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    # "Serving HTTP on 127.0.0.1 port 43567 (http://127.0.0.1:43567/) ..."
    ready, _, _ = select.select([server.stdout], [], [], 30)
    line = server.stdout.readline() if ready else ""
    found = re.search(r"port (\d+)", line)
    if not found:
        server.kill()
        server.wait()
        return None, line
    return server, f"http://127.0.0.1:{found.group(1)}/"


def check_web(path, folder, scratch):
    """The page's archive: its entries, its README, and the unpacked page played."""
    with zipfile.ZipFile(path) as z:
        print(f"{path}:")
        for info in z.infolist():
            print(f"  {info.file_size:>9} {info.filename}")
        names = {i.filename for i in z.infolist()}
        check(all(name.startswith(f"{folder}/") and "/" not in name[len(folder) + 1:] for name in names),
              f"the page's archive holds one flat folder {folder}/")
        check(WEB_ENTRIES <= {name[len(folder) + 1:] for name in names},
              "the page's archive holds " + ", ".join(sorted(WEB_ENTRIES)))
        check(len([n for n in names if n.endswith(".wasm")]) >= 2, "the page's archive holds the production's WebAssembly and the player's")
        check(all(i.external_attr >> 16 == 0o644 for i in z.infolist()), "the page's files are plain files, not executable")
        readme = z.read(f"{folder}/README.txt")
        z.extractall(scratch)
    check(b"python3 -m http.server" in readme and b"http://127.0.0.1:8000/" in readme and b"?windowed" in readme,
          "the page's README.txt says how to serve it, where to open it and its options")
    named = [word.decode() for word in SOURCE_ONLY if word in readme]
    check(not named, "the page's README.txt names nothing that only the source tree has" + (f" (it does: {named})" if named else ""))
    check(all(ord(c) < 128 for c in readme.decode("utf-8", "replace")), "the page's README.txt is plain ASCII")
    server, url = served(os.path.join(scratch, folder))
    check(server is not None, f"python3 -m http.server serves the unpacked page ({url})")
    if server is None:
        return
    try:
        here = os.path.dirname(os.path.abspath(__file__))
        r = run(["node", os.path.join(here, "play_web.mjs"), url], timeout=240)
        print(r.stdout + r.stderr, end="")
        check(r.returncode == 0, "the unpacked page plays a few seconds in headless chromium, the canvas drawing")
    finally:
        server.terminate()
        server.wait()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    dist, version = sys.argv[1], sys.argv[2]
    folder = f"isoline-{version}"
    linux = os.path.join(dist, f"{folder}-linux-x86_64.tar.gz")
    windows = os.path.join(dist, f"{folder}-win32.zip")
    web = os.path.join(dist, f"{folder}-web.zip")

    with tarfile.open(linux) as tar:
        list_archive(linux, [(m.size, m.name) for m in tar.getmembers()], LINUX_ENTRIES, "Linux")
        check(all(m.mode == (0o755 if m.name.endswith(("/isoline", "/xm2wav")) else 0o644) for m in tar.getmembers()),
              "the Linux programs are executable, the other files not")
        scratch = tempfile.mkdtemp(prefix="isoline-dist-")
        tar.extractall(scratch)
    unpacked = os.path.join(scratch, folder)

    with zipfile.ZipFile(windows) as z:
        list_archive(windows, [(i.file_size, i.filename) for i in z.infolist()], WINDOWS_ENTRIES, "Windows")
        for name in ("README.txt", "isoline.nfo", "LICENSE", "LICENSE-font.txt"):
            content = z.read(f"{folder}/{name}")
            check(b"\r\n" in content and b"\n" not in content.replace(b"\r\n", b""),
                  f"the Windows {name} has Windows line ends")
        for exe in ("isoline.exe", "xm2wav.exe"):
            data = z.read(f"{folder}/{exe}")
            # PE header: "PE\0\0", then the machine: 0x014c is i386.
            pe = int.from_bytes(data[0x3C:0x40], "little")
            check(data[pe:pe + 4] == b"PE\0\0" and data[pe + 4:pe + 6] == b"\x4c\x01", f"{exe} is a 32-bit Windows program")
            check(version.encode() in data, f"{exe} carries version {version}")
        with open(os.path.join(unpacked, "isoline.xm"), "rb") as f:
            check(z.read(f"{folder}/isoline.xm") == f.read(), "both archives hold the same module")

    with open(os.path.join(unpacked, "isoline.nfo"), "rb") as f:
        text = f.read()
    check(b"\r" not in text and version.encode() in text and b"Escape" in text, "the Linux isoline.nfo: Unix line ends, the version, how to run")
    with open(os.path.join(unpacked, "isoline.xm"), "rb") as f:
        check(f.read(17) == b"Extended Module: ", "isoline.xm is a plain XM module")
    with open(os.path.join(unpacked, "README.md"), "rb") as f:
        readme = f.read()
    check(b"apt install libsdl2-2.0-0 libjpeg62-turbo libgl1 libgl1-mesa-dri" in readme and b"./isoline" in readme
          and b"Escape" in readme and b"./xm2wav isoline.xm" in readme and version.encode() in readme,
          "the README is the viewer's: the apt line, how to run, the keys, xm2wav")
    for name, content in (("README.md", readme), ("isoline.nfo", text)):
        named = [word.decode() for word in SOURCE_ONLY if word in content]
        check(not named, f"the {name} names nothing that only the source tree has" + (f" (it does: {named})" if named else ""))
        # A program in this folder is run as ./NAME: the shell does not look in the current folder.
        bare = [line.strip() for line in content.decode().splitlines()
                if re.match(r"\s*(isoline|xm2wav)(\s+-|\s+isoline\.xm|\s*$)", line)]
        check(not bare, f"the {name} runs the Linux programs as ./isoline and ./xm2wav" + (f" (not: {bare})" if bare else ""))
    with open(os.path.join(unpacked, "LICENSE"), "rb") as f:
        check(b"MIT License" in f.read(), "LICENSE: the project's licence")
    with open(os.path.join(unpacked, "LICENSE-font.txt"), "rb") as f:
        check(b"SIL OPEN FONT LICENSE Version 1.1" in f.read(), "LICENSE-font.txt: the font's licence, which the .nfo names")

    closure = package_closure(RUNTIME_PACKAGES) | BASE_PACKAGES
    for program in ("isoline", "xm2wav"):
        path = os.path.join(unpacked, program)
        libraries = needed(path)
        print(f"{program} needs: {' '.join(libraries)}")
        packages = {library: package_of(library) for library in libraries}
        print(f"  from {', '.join(f'{l} ({p})' for l, p in packages.items())}")
        outside = [l for l, p in packages.items() if p not in closure]
        check(not outside, f"{program} needs only what {' '.join(RUNTIME_PACKAGES)} bring on Debian 12"
              + (f" (not: {outside})" if outside else ""))
        r = run([path, "--version"])
        check(r.returncode == 0 and r.stdout.strip() == f"{program} {version}", f"{program} --version prints '{program} {version}'")
    r = run([os.path.join(unpacked, "isoline"), "--help"])
    check(r.returncode == 0 and "--windowed" in r.stdout and "isoline-capture" not in r.stdout,
          "isoline --help lists the options and names no program the release lacks")
    r = run([os.path.join(unpacked, "isoline"), "--bogus"])
    check(r.returncode == 1 and "usage: isoline" in r.stderr, "isoline rejects an unknown option with its usage and status 1")
    wav = os.path.join(scratch, "isoline.wav")
    r = run([os.path.join(unpacked, "xm2wav"), os.path.join(unpacked, "isoline.xm"), wav, "--seconds", "2"])
    check(r.returncode == 0 and os.path.getsize(wav) == 44 + 2 * 44100 * 4, "the unpacked xm2wav renders the unpacked module")
    # The production itself, from the archive, on a virtual display when one can be made.
    if run(["sh", "-c", "command -v xvfb-run"]).returncode == 0:
        r = run(["xvfb-run", "-a", "-s", "-screen 0 640x480x24 -nolisten tcp -noreset",
                 os.path.join(unpacked, "isoline"), "--windowed", "--no-sound", "--start", "173", "--stats"],
                timeout=120)
        check(r.returncode == 0 and "frames drawn" in r.stderr,
              "the unpacked isoline plays its last 0.76 s in a window and ends by itself (status 0)")
    with tempfile.TemporaryDirectory(prefix="isoline-dist-web-") as scratch_web:
        check_web(web, f"{folder}-web", scratch_web)
    if failures:
        print(f"check_dist: {len(failures)} check(s) failed")
        sys.exit(1)
    print("check_dist: the archives are complete and their programs run")


if __name__ == "__main__":
    main()
