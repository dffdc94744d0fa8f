#!/usr/bin/python3
"""Drives the real isoline on an X display as a viewer would, one case per run.

Run under xvfb-run with a 640x480x24 screen (the CMake tests do). Each case
answers the full-screen question, looks at the window, sends input and checks
the exit status. Exits 0 when the case passes, 1 with a reason when it fails.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

WINDOW_LINE = re.compile(r'^\s+(0x[0-9a-f]+) "isoline": (\(.*?\))\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)')
GREY = (64, 64, 64)


class Failure(Exception):
    pass


def windows():
    """Top-level windows named isoline: (id, is_box, width, height, x, y)."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        m = WINDOW_LINE.match(line)
        if m:
            # SDL's message box has no class; the production's window has ("isoline" "isoline").
            found.append((m.group(1), m.group(2) == "()", int(m.group(3)), int(m.group(4)),
                          int(m.group(5)), int(m.group(6))))
    return found


def wait_for(what, predicate, process, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        if process.poll() is not None:
            raise Failure(f"isoline exited with {process.returncode} while waiting for {what}")
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


def question_box(process):
    return wait_for("the full-screen question", lambda: next((w for w in windows() if w[1]), None), process)


def production_window(process):
    return wait_for("the production's window",
                    lambda: next((w for w in windows() if not w[1] and w[2] == 640 and w[3] == 480), None),
                    process)


def answer(process, key):
    box = question_box(process)
    time.sleep(0.3)  # the box must be mapped and drawn before it takes keys
    subprocess.run(["xdotool", "windowfocus", "--sync", box[0]], check=False)
    subprocess.run(["xdotool", "key", key], check=True)
    wait_for("the question to close", lambda: not any(w[1] for w in windows()), process, timeout=20)


def pixels(window_id):
    """The window's pixels as (width, height, bytes of RGB)."""
    xwd = subprocess.run(["xwd", "-silent", "-id", window_id], capture_output=True, check=True).stdout
    ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
    # P6 header: magic, width, height, maximum; "#" comments may stand between fields.
    fields, position = [], 2
    while len(fields) < 3:
        token = re.compile(rb"\s*(?:#[^\n]*\n\s*)*(\d+)").match(ppm, position)
        fields.append(int(token.group(1)))
        position = token.end()
    width, height = fields[0], fields[1]
    return width, height, ppm[position + 1:]


def pixel(image, x, y):
    width, _, data = image
    offset = (y * width + x) * 3
    return tuple(data[offset:offset + 3])


def expect_grey(window_id, process):
    """Every probe point of the client area shows the frame's grey clear."""
    def all_grey():
        image = pixels(window_id)
        if image[0] != 640 or image[1] != 480:
            raise Failure(f"client area is {image[0]}x{image[1]}, not 640x480")
        probes = [(x, y) for x in (0, 160, 320, 480, 639) for y in (0, 120, 240, 360, 479)]
        return all(pixel(image, x, y) == GREY for x, y in probes)
    wait_for("a grey 64,64,64 frame", all_grey, process, timeout=30)


def click(window_id, x=320, y=240):
    subprocess.run(["xdotool", "mousemove", "--window", window_id, str(x), str(y), "click", "1"], check=True)


def finished(process, timeout):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def expect_exit(process, status, timeout=20):
    code = finished(process, timeout)
    if code is None:
        raise Failure(f"isoline still runs {timeout} s after it should have ended")
    if code != status:
        raise Failure(f"isoline exited with {code}, expected {status}")


def expect_running(process, seconds):
    code = finished(process, seconds)
    if code is not None:
        raise Failure(f"isoline ended (status {code}) when it should still run")


# ---- cases -------------------------------------------------------------------------


def case_window_grey_click_close(process, tools):
    answer(process, "Escape")  # No: a normal window
    window = production_window(process)
    if window[4:] != (0, 0):
        raise Failure(f"window at {window[4:]}, expected (0, 0)")
    expect_grey(window[0], process)
    click(window[0])
    expect_running(process, 1.5)  # a click in a window is swallowed
    subprocess.run([tools.close, window[0]], check=True)
    expect_exit(process, 0)


def case_window_escape(process, tools):
    answer(process, "Escape")
    window = production_window(process)
    expect_grey(window[0], process)
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    # The loop returns the word parameter of the last message it took: the Escape key-down.
    expect_exit(process, 0x1B)


def case_fullscreen_click(process, tools):
    answer(process, "Return")  # Yes: full screen
    window = production_window(process)
    if window[4:] != (0, 0):
        raise Failure(f"full-screen window at {window[4:]}, expected (0, 0)")
    expect_grey(window[0], process)
    click(window[0], 10, 10)
    expect_exit(process, 0, timeout=10)


def case_minimise_restore(process, tools):
    answer(process, "Escape")
    window = production_window(process)
    expect_grey(window[0], process)
    subprocess.run(["xdotool", "windowunmap", "--sync", window[0]], check=True)
    expect_running(process, 2.0)  # minimised: no frames, the process and clock go on
    subprocess.run(["xdotool", "windowmap", "--sync", window[0]], check=True)
    expect_grey(window[0], process)
    subprocess.run([tools.close, window[0]], check=True)
    expect_exit(process, 0)


def case_runs_to_the_end(process, tools):
    answer(process, "Return")
    window = production_window(process)
    expect_grey(window[0], process)
    started = time.monotonic()
    expect_exit(process, 0, timeout=240)
    ran = time.monotonic() - started
    if not 170.0 <= ran <= 200.0:
        raise Failure(f"the production ran {ran:.1f} s after its first frame, expected about 173.76 s")
    # Nothing may be left of the production: no window, no full-screen mode.
    if windows():
        raise Failure("a window of the production is still there")
    size = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    if "640x480 pixels" not in size:
        raise Failure("the display is not back in its own 640x480 mode")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--isoline", required=True, help="the isoline executable")
    parser.add_argument("--close", required=True, help="the WM_DELETE_WINDOW helper")
    parser.add_argument("case", choices=sorted(CASES))
    tools = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("drive.py: needs an X display (run under xvfb-run)", file=sys.stderr)
        return 1
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    with tempfile.TemporaryDirectory() as scratch:
        env.setdefault("SDL_DISKAUDIOFILE", os.path.join(scratch, "sound.raw"))
        process = subprocess.Popen([tools.isoline], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            CASES[tools.case](process, tools)
        except Failure as failure:
            print(f"FAIL {tools.case}: {failure}", file=sys.stderr)
            return 1
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            output = process.stdout.read().decode(errors="replace")
            if output:
                print(output, end="")
    print(f"PASS {tools.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
