#!/usr/bin/python3
"""Checks the Windows programs under Wine against the Linux build.

Run under xvfb-run with a screen larger than the window and its frame (make
test-windows uses 1024x768). Checks, each reported on one line:
  - xm2wav.exe renders every module byte-identical to the Linux xm2wav, and
    prints the same replay trace;
  - isoline-inspect.exe writes the same channel, texture slot and mesh dumps and
    prints the same case table, timeline, page poses, field-object rebuilds and
    scene objects after their behaviours (these two in its offscreen GL context);
  - isoline.exe asks the full-screen question; answered No it opens a window
    with a 640x480 client area that draws moving pictures; Escape ends it with
    status 27, the window's close button with 0; and with no sound device it
    prints "Sound init failed." and ends with 1.
Wine's ALSA output is given a null device through the run's own ALSA
configuration, so waveOut opens and plays into nothing. The programs run from
copies in the run's scratch folder (Wine maps a program read from a network
file system, as in the emulated guest of make test-windows32, with holes).
Each line ends with the seconds the check took. --patience multiplies every
time limit, for an emulated machine; --screenshot saves the first picture that
isoline.exe draws. --short runs only xm2wav.exe on the first module and
isoline.exe from its start to Escape.
Exits 0 when every check passes, 1 otherwise.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xwindows  # noqa: E402
from xwindows import Failure, close_as_user, send_key, viewable, wait_for, windows_named  # noqa: E402

# Time limits on this machine; --patience multiplies them all (set_patience).
BOOT_TIMEOUT = 600     # wineboot on a fresh prefix, on a slow machine
TOOL_TIMEOUT = 600     # one xm2wav or inspector run under Wine
WAIT_TIMEOUT = 120     # a window or an exit of isoline.exe
KEY_GRACE = 10         # a message box's time to close after a key, before the key is sent again


def set_patience(factor):
    global BOOT_TIMEOUT, TOOL_TIMEOUT, WAIT_TIMEOUT, KEY_GRACE
    BOOT_TIMEOUT, TOOL_TIMEOUT, WAIT_TIMEOUT, KEY_GRACE = (
        value * factor for value in (BOOT_TIMEOUT, TOOL_TIMEOUT, WAIT_TIMEOUT, KEY_GRACE))
    xwindows.TOOL_TIMEOUT *= factor

ALSA_NULL = "pcm.!default {\n    type null\n}\n"
ALSA_NONE = "# no devices at all\n"


class Wine:
    """One Wine prefix, kept between runs (it takes a while to make), and its loader."""

    def __init__(self, loader, prefix, scratch):
        self.loader = loader
        self.environment = dict(os.environ)
        self.environment.update({
            "WINEPREFIX": prefix,
            "WINEDEBUG": "-all",
            # No downloads of the .NET and HTML engines on a fresh prefix.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "WINEARCH": "win64" if loader.endswith("64") else "win32",
        })
        self.scratch = scratch
        self.alsa(ALSA_NULL)

    def alsa(self, configuration):
        path = os.path.join(self.scratch, "alsa.conf")
        with open(path, "w") as out:
            out.write(configuration)
        self.environment["ALSA_CONFIG_PATH"] = path

    def boot(self):
        """Makes or updates the prefix; a prefix left broken by an interrupted run is made anew."""
        started = time.monotonic()
        for attempt in (1, 2):
            result = subprocess.run([self.loader, "wineboot", "-i"], env=self.environment, capture_output=True,
                                    timeout=BOOT_TIMEOUT)
            if result.returncode == 0:
                # A crash prints its report instead of waiting on a dialog nobody sees.
                setting = self.run("reg", ["add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                                           "/t", "REG_DWORD", "/d", "0", "/f"])
                if setting.returncode != 0:
                    raise Failure(f"reg add ShowCrashDialog failed ({setting.returncode})")
                return time.monotonic() - started
            self.stop()
            shutil.rmtree(self.environment["WINEPREFIX"], ignore_errors=True)
        raise Failure(f"wineboot failed ({result.returncode}): {result.stderr.decode(errors='replace')[-400:]}")

    def run(self, exe, arguments, **options):
        return subprocess.run([self.loader, exe] + arguments, env=self.environment, capture_output=True,
                              timeout=TOOL_TIMEOUT, **options)

    def start(self, exe, output):
        return subprocess.Popen([self.loader, exe], env=self.environment, stdout=output,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.environment, capture_output=True, timeout=60)


def windows_path(path):
    """A Linux path as Wine's drive Z: shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def same_files(left, right):
    """Names of the files of two folders that are missing on one side or differ."""
    names = sorted(set(os.listdir(left)) | set(os.listdir(right)))
    bad = []
    for name in names:
        a, b = os.path.join(left, name), os.path.join(right, name)
        if not (os.path.isfile(a) and os.path.isfile(b)):
            bad.append(name + " (missing)")
            continue
        with open(a, "rb") as fa, open(b, "rb") as fb:
            if fa.read() != fb.read():
                bad.append(name)
    return names, bad


def check_xm2wav(wine, linux, windows, modules, scratch, report, short=False):
    for module in modules[:1] if short else modules:
        name = os.path.basename(module)
        wav_linux = os.path.join(scratch, "linux.wav")
        wav_windows = os.path.join(scratch, "windows.wav")
        # A stale file of the output's name is replaced whole when asked (Windows' rename refuses to).
        for path in (wav_linux, wav_windows):
            with open(path, "wb") as stale:
                stale.write(b"stale")
        a = subprocess.run([linux, module, wav_linux, "--overwrite"], capture_output=True, timeout=TOOL_TIMEOUT)
        b = wine.run(windows, [windows_path(module), windows_path(wav_windows), "--overwrite"])
        if a.returncode != b.returncode:
            report(False, f"xm2wav {name}: status {b.returncode} under Wine, {a.returncode} on Linux")
            continue
        if a.returncode != 0:
            report(True, f"xm2wav {name}: refused on both with status {a.returncode}")
            continue
        leftovers = [n for n in os.listdir(scratch) if ".partial" in n]
        if leftovers:
            report(False, f"xm2wav {name}: temporary files left: {leftovers}")
        with open(wav_linux, "rb") as fa, open(wav_windows, "rb") as fb:
            data_a, data_b = fa.read(), fb.read()
        seconds = (len(data_a) - 44) / (44100 * 4)
        report(data_a == data_b, f"xm2wav {name}: {seconds:.1f} s, {len(data_a)} bytes, "
                                 f"{'identical' if data_a == data_b else 'DIFFERENT'}")
    if short:
        return
    module = modules[0]
    a = subprocess.run([linux, "--trace", "3000", module], capture_output=True, timeout=TOOL_TIMEOUT)
    b = wine.run(windows, ["--trace", "3000", windows_path(module)])
    report(a.returncode == b.returncode == 0 and a.stdout == b.stdout,
           f"xm2wav --trace 3000 {os.path.basename(module)}: {len(a.stdout)} bytes, "
           f"{'identical' if a.stdout == b.stdout else 'DIFFERENT'}")


def check_inspector(wine, linux, windows, scratch, report):
    for command in ("channels", "textures", "meshes"):
        left = os.path.join(scratch, "linux-" + command)
        right = os.path.join(scratch, "windows-" + command)
        a = subprocess.run([linux, command, left], capture_output=True, timeout=TOOL_TIMEOUT)
        b = wine.run(windows, [command, windows_path(right)])
        if a.returncode != 0 or b.returncode != 0:
            report(False, f"isoline-inspect {command}: status {b.returncode} under Wine, {a.returncode} on Linux")
            continue
        names, bad = same_files(left, right)
        report(not bad, f"isoline-inspect {command}: {len(names)} files, "
                        f"{'all identical' if not bad else 'different: ' + ', '.join(bad[:8])}")
    # fieldobject and objects run behaviours in a GL context: on Windows the offscreen
    # one, a WGL window that is never shown.
    for arguments in [["cases"], ["timeline", "0", "1000", "4344", "9000", "13032", "17375"],
                      ["pages", "400", "600", "800"], ["fieldobject", "0", "100", "800", "2000"]] + \
            [["objects", scene, "700"] for scene in ("3", "4", "6", "8", "9", "10", "14")]:
        a = subprocess.run([linux] + arguments, capture_output=True, timeout=TOOL_TIMEOUT)
        b = wine.run(windows, arguments)
        ok = a.returncode == b.returncode == 0 and a.stdout == b.stdout
        report(ok, f"isoline-inspect {' '.join(arguments)}: {len(a.stdout)} bytes, "
                   f"{'identical' if ok else 'DIFFERENT (status %d/%d)' % (b.returncode, a.returncode)}")


def isoline_windows(title="isoline"):
    """Top-level windows with the title: (id, width, height)."""
    return [(w.id, w.width, w.height) for w in windows_named(title)]


def wait(what, predicate, process, timeout=WAIT_TIMEOUT):
    return wait_for(what, predicate, process, timeout, program="isoline.exe", interval=0.1)


# Wine keeps a closed box's X window, unmapped: a box is open while it is viewable.
def answer(process, key, title="isoline"):
    """Presses key in the next message box with the title (a window smaller than the
    production's), again until the box has closed."""
    box = wait(f"a message box titled {title}",
               lambda: next((w for w in isoline_windows(title) if w[1] < 640 and viewable(w[0])), None),
               process)
    # A key that came before the box listened is pressed again, but only after a
    # long grace: a second press while the box closes would answer the next box.
    deadline = time.monotonic() + WAIT_TIMEOUT
    while viewable(box[0]):
        if process.poll() is not None:
            return
        if time.monotonic() > deadline:
            raise Failure(f"the message box {title} did not close after pressing {key}")
        send_key("key", key, window=box[0], check=False)
        grace = time.monotonic() + KEY_GRACE
        while time.monotonic() < grace and viewable(box[0]) and process.poll() is None:
            time.sleep(0.2)


def production_window(process):
    return wait("a window with a 640x480 client area",
                lambda: next((w for w in isoline_windows() if (w[1], w[2]) == (640, 480)), None), process)


def moving_picture(window, process):
    """The first picture, once a later one differs from it."""
    return xwindows.expect_moving_picture(window[0], process, WAIT_TIMEOUT, WAIT_TIMEOUT,
                                          program="isoline.exe", interval=0.1)


def save_picture(image, path):
    from PIL import Image
    width, height, pixels = image
    picture = Image.new("RGB", (width, height))
    picture.putdata([(value >> 16, (value >> 8) & 0xFF, value & 0xFF) for value in pixels])
    picture.save(path)


def finished(process, timeout=WAIT_TIMEOUT):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure(f"isoline.exe still runs {timeout} s after it should have ended")


def check_isoline(wine, exe, close_tool, scratch, report, screenshot=None, short=False):
    def case(name, body):
        log = open(os.path.join(scratch, f"isoline-{name}.log"), "w+b")
        process = wine.start(exe, log)
        try:
            message = body(process)
            report(True, f"isoline.exe {name}: {message}")
        except Failure as failure:
            log.seek(0)
            output = log.read().decode(errors="replace").strip()[-300:]
            report(False, f"isoline.exe {name}: {failure}" + (f"; output: {output}" if output else ""))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.close()

    def drawing_window(process, answers=("n",)):
        for key in answers:
            answer(process, key)
        window = production_window(process)
        picture = moving_picture(window, process)
        if screenshot and not os.path.exists(screenshot):
            save_picture(picture, screenshot)
        return window

    def expect_status(process, expected, what):
        status = finished(process)
        if status != expected:
            raise Failure(f"{what} ended it with status {status}, expected {expected}")

    def close_window(process, window):
        close_as_user(close_tool, window[0])
        expect_status(process, 0, "closing the window")

    def escape(process):
        window = drawing_window(process)
        send_key("keydown", "Escape", window=window[0])
        try:
            expect_status(process, 27, "Escape")
        finally:
            send_key("keyup", "Escape", window=window[0], check=False)
        return "question shown, No opens a 640x480 client area with moving pictures, Escape ends it with 27"

    def close(process):
        close_window(process, drawing_window(process))
        return "closing the window ends it with 0"

    def no_sound(process):
        answer(process, "n")
        status = finished(process)
        with open(os.path.join(scratch, "isoline-no_sound_device.log"), "rb") as log:
            output = log.read().decode(errors="replace")
        if status != 1 or "Sound init failed." not in output:
            raise Failure(f"status {status}, output {output.strip()[-200:]!r}; "
                          "expected 1 and \"Sound init failed.\"")
        return "without a sound device it prints \"Sound init failed.\" and ends with 1"

    def fullscreen_refused(process):
        # The virtual screen has one mode, 1024x768: the switch to 640x480 fails.
        # The second Yes answers "Use Windowed Mode Instead?".
        close_window(process, drawing_window(process, answers=("y", "y")))
        return "Yes, mode refused, windowed instead: a 640x480 client area with moving pictures; closed with 0"

    def fullscreen_refused_quit(process):
        answer(process, "y")
        answer(process, "n")  # no windowed mode: "Program Will Now Close."
        answer(process, "Return", title="ERROR")
        expect_status(process, 1, "the ERROR box")
        return "Yes, mode refused, No to windowed: the ERROR box, then status 1"

    case("escape", escape)
    if short:
        return
    case("close_window", close)
    case("fullscreen_refused", fullscreen_refused)
    case("fullscreen_refused_quit", fullscreen_refused_quit)
    wine.alsa(ALSA_NONE)
    case("no_sound_device", no_sound)
    wine.alsa(ALSA_NULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wine", required=True, help="Wine's loader (wine for 32-bit, wine64 for 64-bit programs)")
    parser.add_argument("--prefix", required=True, help="the Wine prefix folder (made when missing)")
    parser.add_argument("--windows", required=True, help="the Windows build folder")
    parser.add_argument("--linux", required=True, help="the Linux build folder")
    parser.add_argument("--close", required=True, help="the WM_DELETE_WINDOW helper (e2e_close_window)")
    parser.add_argument("--patience", type=float, default=1,
                        help="multiplies every time limit (for a slow or emulated machine)")
    parser.add_argument("--short", action="store_true",
                        help="only xm2wav.exe on the first module and isoline.exe from start to Escape")
    parser.add_argument("--screenshot", help="saves isoline.exe's first picture here (PNG)")
    parser.add_argument("modules", nargs="+", help="XM modules for xm2wav; the first also gives the trace")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("wine_test.py: needs an X display (run under xvfb-run)", file=sys.stderr)
        return 1

    set_patience(options.patience)
    if options.screenshot and os.path.exists(options.screenshot):
        os.remove(options.screenshot)
    failures = []
    last = [time.monotonic()]

    def report(ok, line):
        now = time.monotonic()
        print(("PASS " if ok else "FAIL ") + line + f" ({now - last[0]:.1f} s)", flush=True)
        last[0] = now
        if not ok:
            failures.append(line)

    scratch = tempfile.mkdtemp(prefix="isoline-wine-")
    wine = Wine(options.wine, os.path.abspath(options.prefix), scratch)
    try:
        report(True, f"wine prefix ready in {wine.boot():.1f} s")
        # The programs run from copies in the scratch folder, in the build's layout.
        for program in ("shell/isoline.exe", "tools/xm2wav/xm2wav.exe", "tools/inspect/isoline-inspect.exe"):
            os.makedirs(os.path.join(scratch, "windows", os.path.dirname(program)), exist_ok=True)
            shutil.copy(os.path.join(options.windows, program), os.path.join(scratch, "windows", program))
        exe = lambda *parts: os.path.join(scratch, "windows", *parts)  # noqa: E731
        linux = lambda *parts: os.path.join(options.linux, *parts)  # noqa: E731
        check_xm2wav(wine, linux("tools", "xm2wav", "xm2wav"), exe("tools", "xm2wav", "xm2wav.exe"),
                     options.modules, scratch, report, options.short)
        if not options.short:
            check_inspector(wine, linux("tools", "inspect", "isoline-inspect"),
                            exe("tools", "inspect", "isoline-inspect.exe"), scratch, report)
        check_isoline(wine, exe("shell", "isoline.exe"), options.close, scratch, report, options.screenshot,
                      options.short)
    except (Failure, subprocess.TimeoutExpired) as failure:
        report(False, str(failure))
    finally:
        wine.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"FAILED: {len(failures)} of the checks above" if failures else "passed: every check above")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
