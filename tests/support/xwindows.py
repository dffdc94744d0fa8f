"""Looking at and driving a program's windows on an X display, for the tests that run a real
program under Xvfb: tests/e2e/drive.py (isoline on Linux) and tests/windows/wine_test.py (the
Windows programs under Wine).

Every X tool runs with a time limit, so a hung tool is a Failure, never a hung test. Windows
are found in `xwininfo -root -tree` (xdotool's search does not see SDL's message box), and a
window can be listed before it can be read: a screenshot that cannot be taken yet is None, and
callers wait for a readable one instead of failing on the first try.

Pictures are judged by properties, never by exact pixels: a frame "shows a picture" when at
least SHARE of its pixels differ from its most common colour, and two frames "differ" when at
least SHARE of their pixels differ.
"""
import array
import collections
import re
import subprocess
import sys
import time

TOOL_TIMEOUT = 30  # seconds any X tool may take on a busy machine
SHARE = 0.01       # 1 % of the pixels: the threshold of "shows a picture" and "differ"

# One line of `xwininfo -root -tree`: id, title, class, then the geometry.
WINDOW_LINE = re.compile(r'^\s+(0x[0-9a-f]+) "([^"]*)": (\(.*?\))\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)')

# klass is xwininfo's class text: '("isoline" "isoline")', or '()' for a window without one.
Window = collections.namedtuple("Window", "id title klass width height x y")


class Failure(Exception):
    pass


def run_tool(arguments, check=True, what=None):
    """Runs an X tool; a hang or (with check) a failure is a Failure naming it."""
    try:
        result = subprocess.run(arguments, capture_output=True, timeout=TOOL_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what or arguments[0]} did not return within {TOOL_TIMEOUT} s: {arguments}")
    if check and result.returncode != 0:
        raise Failure(f"{what or arguments[0]} failed ({result.returncode}): "
                      f"{result.stderr.decode(errors='replace').strip()}")
    return result


def windows_named(title):
    """The windows in the tree whose title is `title`, in tree order, as Window records."""
    tree = run_tool(["xwininfo", "-root", "-tree"], check=False).stdout.decode(errors="replace")
    found = []
    for m in map(WINDOW_LINE.match, tree.splitlines()):
        if m and m.group(2) == title:
            found.append(Window(m.group(1), m.group(2), m.group(3), int(m.group(4)), int(m.group(5)),
                                int(m.group(6)), int(m.group(7))))
    return found


def viewable(window_id):
    """Whether the window is mapped (a window can be in the tree, unmapped)."""
    info = run_tool(["xwininfo", "-id", window_id], check=False)
    return b"IsViewable" in info.stdout


def wait_for(what, predicate, process, timeout, program="isoline", title="isoline", interval=0.05):
    """predicate's first true result, polled every `interval` seconds until `timeout` seconds;
    a Failure if the process (anything with poll()) ends first or the time runs out. `program`
    names the process in the message; on a timeout it lists the windows titled `title`."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if process.poll() is not None:
            raise Failure(f"{program} exited with {process.poll()} while waiting for {what}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}; "
                          f"windows named {title}: {windows_named(title)}")
        time.sleep(interval)


def focus(window_id):
    """Gives the window the keyboard focus, waiting until it has it (best effort)."""
    run_tool(["xdotool", "windowfocus", "--sync", window_id], check=False)


def send_key(action, name, window=None, delay=None, check=True):
    """xdotool's `key`, `keydown` or `keyup` of the key `name`: sent to `window` when given,
    else to the window that has the focus."""
    arguments = ["xdotool", action]
    if delay is not None:
        arguments += ["--delay", str(delay)]
    if window is not None:
        arguments += ["--window", window]
    return run_tool(arguments + [name], check=check)


def click(window_id, x=320, y=240):
    """A left click at (x, y) of the window."""
    run_tool(["xdotool", "mousemove", "--window", window_id, str(x), str(y), "click", "1"])


def minimise(window_id):
    """Unmaps the window as minimising does (there is no window manager)."""
    run_tool(["xdotool", "windowunmap", "--sync", window_id])


def restore(window_id):
    run_tool(["xdotool", "windowmap", "--sync", window_id])


def close_as_user(helper, window_id):
    """Closes the window as a user would, through the WM_DELETE_WINDOW helper (this xdotool
    has no windowclose)."""
    run_tool([helper, window_id], what="the close helper")


def screenshot(window_id):
    """The window's pixels as (width, height, list of 0xRRGGBB), or None while it cannot be read.

    A window can be in the window tree before it can be read; callers wait, never fail, on None.
    """
    result = subprocess.run(["xwd", "-silent", "-id", window_id], capture_output=True, timeout=TOOL_TIMEOUT)
    if result.returncode != 0:
        return None
    return decode_xwd(result.stdout)


def decode_xwd(data):
    """Reads an X window dump of a true-colour Z pixmap (32 bits per pixel)."""
    if len(data) < 100:
        return None
    header = array.array("I", data[:100])
    if sys.byteorder == "little":
        header.byteswap()  # the header is big-endian
    header_size, _, pixmap_format, _, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colours = tuple(header[14:17]), header[19]
    if pixmap_format != 2 or bits_per_pixel != 32:
        raise Failure(f"unexpected window dump: format {pixmap_format}, {bits_per_pixel} bits per pixel")
    start = header_size + colours * 12
    if len(data) < start + bytes_per_line * height:
        return None
    rows = array.array("I")
    for y in range(height):
        rows.frombytes(data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4])
    if (byte_order == 1) != (sys.byteorder == "big"):
        rows.byteswap()
    if masks != (0xFF0000, 0xFF00, 0xFF):
        raise Failure(f"unexpected colour masks {[hex(m) for m in masks]}")
    return width, height, [value & 0xFFFFFF for value in rows]


def shows_picture(image):
    """At least SHARE of the pixels differ from the most common colour."""
    pixels = image[2]
    counts = {}
    for value in pixels[::7]:  # a sample is enough to find the dominant colour
        counts[value] = counts.get(value, 0) + 1
    dominant = max(counts, key=counts.get)
    return len(pixels) - pixels.count(dominant) >= SHARE * len(pixels)


def differ(a, b):
    """At least SHARE of the pixels of two frames of one size differ."""
    different = sum(1 for x, y in zip(a[2], b[2]) if x != y)
    return different >= SHARE * len(a[2])


def expect_moving_picture(window_id, process, first_timeout, later_timeout, size=None, **waiting):
    """The window shows a frame that is not uniform within first_timeout seconds, and a later
    frame that differs from it within later_timeout more. With `size` (width, height), a frame
    of another size is a Failure. `waiting` goes to wait_for (program, title, interval)."""
    def readable_picture():
        image = screenshot(window_id)
        if image is None:
            return None
        if size is not None and image[:2] != tuple(size):
            raise Failure(f"client area is {image[0]}x{image[1]}, not {size[0]}x{size[1]}")
        return image if shows_picture(image) else None
    first = wait_for("a frame that is not uniform", readable_picture, process, first_timeout, **waiting)
    wait_for("a later frame that differs from the first",
             lambda: (lambda later: later is not None and differ(first, later))(screenshot(window_id)),
             process, later_timeout, **waiting)
    return first
