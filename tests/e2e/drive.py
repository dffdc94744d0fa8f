#!/usr/bin/python3
"""Drives the real isoline on an X display as a viewer would, one case per run.

Run under xvfb-run with a 640x480x24 screen (the CMake tests do). Each case
answers the full-screen question, looks at the window, sends input and checks
the exit status. Sound goes to SDL's disk driver, a file in a scratch folder.
Exits 0 when the case passes, 1 with a reason when it fails.

The window helpers (finding windows, keys, clicks, screenshots and how
pictures are judged) are shared with the Windows test: tests/support/xwindows.py.
"""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xwindows  # noqa: E402
from xwindows import (Failure, click, close_as_user, differ, focus, minimise, restore, run_tool,  # noqa: E402
                      screenshot, send_key, shows_picture, viewable, wait_for)

PRODUCTION_END = 173.76   # seconds from the clock start to the end of the script
BYTES_PER_SECOND = 44100 * 4  # 16-bit stereo at 44,100 Hz
DEVICE_BUFFER = 1024 * 4  # bytes per callback of the SDL device (1024 frames)
ESCAPE_LIMIT = 0.2        # seconds for the teardown after the frames that see Escape


def windows():
    """Top-level windows named isoline: (id, is_box, width, height, x, y)."""
    # SDL's message box has no class; the production's window has ("isoline" "isoline").
    return [(w.id, w.klass == "()", w.width, w.height, w.x, w.y) for w in xwindows.windows_named("isoline")]


def foreground():
    """Raises the program's priority where permitted, as a desktop favours the program in
    front: builds running beside the tests then cannot stretch its frames and teardown
    past what they time. Without the privilege it runs at the normal priority."""
    try:
        os.nice(-10)
    except OSError:
        pass


class Run:
    """The isoline process, its scratch folder, its trace and its frame times."""

    def __init__(self, tools, scratch, audio="disk", args=(), traced=True):
        self.sound = os.path.join(scratch, "sound.raw")
        self.output = os.path.join(scratch, "output.txt")
        self.trace = os.path.join(scratch, "isoline.trace")
        self.frames = os.path.join(scratch, "frames")
        os.mkdir(self.frames)
        env = dict(os.environ, SDL_AUDIODRIVER=audio, SDL_DISKAUDIOFILE=self.sound,
                   # The GL library's own record of every frame's duration, never drawn.
                   GALLIUM_HUD="frametime", GALLIUM_HUD_VISIBLE="false", GALLIUM_HUD_PERIOD="0",
                   GALLIUM_HUD_DUMP_DIR=self.frames)
        # The trace, with wall-clock times: thread names (SDL names its threads with
        # prctl), every thread's own end, the process's exit call and the opening of
        # the sound file. Only these calls stop the program (seccomp filter).
        # Untraced, the program is the group's leader itself: a signal sent to the whole
        # group then reaches it and its box, and no tracer.
        command = ["strace", "-f", "-qq", "-ttt", "--seccomp-bpf", "-e", "signal=none",
                   "-e", "trace=openat,prctl,exit,exit_group", "-o", self.trace] if traced else []
        command += [tools.isoline, *args]
        self.traced = traced
        with open(self.output, "wb") as output:
            # A session of its own: the whole group can be killed, and checked for leftovers.
            self.process = subprocess.Popen(command, env=env, stdout=output, stderr=subprocess.STDOUT,
                                            start_new_session=True, preexec_fn=foreground)
        self.group = self.process.pid

    def frame_times(self):
        """Seconds each frame took, in order, as the GL library measured them."""
        try:
            with open(os.path.join(self.frames, "frametime_(ms)")) as frames:
                return [float(line) / 1000.0 for line in frames if line.strip()]
        except OSError:
            return []

    def poll(self):
        return self.process.poll()

    def wait(self, timeout):
        """The exit status, or None if still running after timeout seconds."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def leftovers(self):
        """Processes still in the run's group (none once everything has ended)."""
        left = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[2]) == self.group:  # fields after the name: state, ppid, pgrp
                left.append(int(entry))
        return left

    def isoline(self):
        """The isoline process itself: strace's child (a message box may run in a child of its own)."""
        if not self.traced:
            return self.process.pid
        for pid in self.leftovers():
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == self.process.pid:
                return pid
        raise Failure("the isoline process was not found under strace")

    def kill(self):
        if self.poll() is None or self.leftovers():
            try:
                os.killpg(self.group, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()

    def output_text(self):
        with open(self.output, "rb") as output:
            return output.read().decode(errors="replace")


def question_box(run):
    return wait_for("the full-screen question", lambda: next((w for w in windows() if w[1]), None), run, 60)


def production_window(run):
    return wait_for("the production's 640x480 window",
                    lambda: next((w for w in windows() if not w[1] and w[2] == 640 and w[3] == 480), None),
                    run, 60)


def answer(run, key):
    """Answers the question with key, again if a key came before the box listened."""
    box = question_box(run)
    wait_for("the question to be mapped", lambda: viewable(box[0]), run, 30)
    deadline = time.monotonic() + 60
    while any(w[1] for w in windows()):
        if time.monotonic() > deadline:
            raise Failure(f"the question did not close within 60 s of answering it with {key}")
        focus(box[0])
        send_key("key", key)
        try:
            wait_for("the question to close", lambda: not any(w[1] for w in windows()), run, 5)
        except Failure:
            if run.poll() is not None:
                raise


def expect_moving_picture(window_id, run):
    """The window shows 640x480 frames that are not uniform and that change over time."""
    xwindows.expect_moving_picture(window_id, run, 60, 30, size=(640, 480))


def expect_exit(run, status, timeout=20):
    code = run.wait(timeout)
    if code is None:
        raise Failure(f"isoline still runs {timeout} s after it should have ended")
    if code != status:
        raise Failure(f"isoline exited with {code}, expected {status}")


def expect_running(run, seconds):
    code = run.wait(seconds)
    if code is not None:
        raise Failure(f"isoline ended (status {code}) when it should still run")


def expect_nothing_left(run):
    """No process of the run and no window of the production remain."""
    left = run.leftovers()
    if left:
        raise Failure(f"processes of the run still exist: {left}")
    if windows():
        raise Failure(f"a window of the production is still there: {windows()}")


def expect_nothing_left_soon(run, timeout=5):
    """As expect_nothing_left, once a process the kernel ends with its parent has gone."""
    deadline = time.monotonic() + timeout
    while (run.leftovers() or windows()) and time.monotonic() < deadline:
        time.sleep(0.05)
    expect_nothing_left(run)


def clock_start(run):
    """The monotonic time the sound file appeared: the device opens just after the clock
    starts. Schedules the screenshots; the end is timed from the trace."""
    deadline = time.monotonic() + 120
    while not os.path.exists(run.sound):
        if run.poll() is not None:
            raise Failure(f"isoline exited with {run.poll()} before it opened its sound device")
        if time.monotonic() > deadline:
            raise Failure("the sound file did not appear within 120 s of the window")
        time.sleep(0.01)
    return time.monotonic()


def sleep_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


def escape(window_id, run):
    """Holds Escape until the process is gone; returns its status and the wall-clock time
    of the key-down (the trace's clock).

    The key is held until the end, so that the status is the key-down's own (27)
    whatever else comes; a tap within one frame is the escape_tap case.
    """
    focus(window_id)
    send_key("keydown", "Escape", delay=0)
    pressed = time.time()  # the key-down is on its way to the server once xdotool returns
    status = run.wait(20)
    send_key("keyup", "Escape", delay=0, check=False)
    if status is None:
        raise Failure("isoline still runs 20 s after Escape was pressed")
    return status, pressed


def read_trace(run):
    """From the trace: {tid: name} of the threads that named themselves, {tid: time} of
    those that ended on their own (an exit call of their own) before the process exit, the
    wall-clock time of that exit, and that of the sound file's opening (None if never)."""
    with open(run.trace) as trace:
        lines = trace.read().splitlines()
    main_pid = lines[0].split()[0] if lines else None  # the first traced process is isoline itself
    names, ended, opened = {}, {}, None
    for line in lines:
        m = re.match(r'^(\d+)\s+[\d.]+\s+prctl\(PR_SET_NAME, "([^"]*)"', line)
        if m:
            names[int(m.group(1))] = m.group(2)
        m = re.match(r'^(\d+)\s+([\d.]+)\s+exit\(', line)
        if m:
            ended[int(m.group(1))] = float(m.group(2))
        m = re.match(r'^\d+\s+([\d.]+)\s+openat\(', line)
        if m and opened is None and f'"{run.sound}"' in line:
            opened = float(m.group(1))
        m = re.match(r'^(\d+)\s+([\d.]+)\s+exit_group\(', line)
        if m and m.group(1) == main_pid:
            return names, ended, float(m.group(2)), opened
    raise Failure("isoline never called exit_group; the trace ends:\n" + "\n".join(lines[-20:]))


def expect_escape_ends_at_once(window_id, run):
    """Escape ends the run at once, with the key-down's word parameter as status, after
    the player's "audio" thread and SDL's device thread have ended: joined, not cut off
    by the exit.

    Timed from the key-down to the process's exit call in the trace, so neither the
    trace's nor this script's reaping of the process is counted. The loop tests the key
    after drawing a frame: the key can come just after one idle pass began, so the frame
    in progress and the next one are drawn first. The teardown after them gets
    ESCAPE_LIMIT, about 150 ms of it the player's and the device's own waits; on a busy
    machine it stretches as a frame does (it competes for the same cores), so it gets one
    frame more. A frame is the longest of the last ten the GL library measured."""
    status, pressed = escape(window_id, run)
    names, ended, exited, _ = read_trace(run)
    took = exited - pressed
    frames = run.frame_times()[-10:]
    frame = max(frames) if frames else 0.0
    limit = ESCAPE_LIMIT + 3 * frame
    print(f"Escape ended the run {took * 1000:.0f} ms after the key-down "
          f"(frames up to {frame * 1000:.0f} ms, limit {limit * 1000:.0f} ms)")
    # The loop returns the word parameter of the last message it took: the Escape key-down.
    if status != 0x1B:
        raise Failure(f"isoline exited with {status} after Escape, expected 27")
    player = [tid for tid, name in names.items() if name == "audio"]
    device = [tid for tid, name in names.items() if name.startswith("SDLAudio")]
    if not player or not device:
        raise Failure(f"the audio threads were not seen starting; named threads: {names}")
    for tid in player + device:
        if tid not in ended:
            raise Failure(f"thread {tid} ({names[tid]}) did not end before the process exit")
    if took > limit:
        raise Failure(f"Escape took {took * 1000:.0f} ms to end the run, more than {limit * 1000:.0f}; "
                      f"threads' ends after the key-down (ms): "
                      f"{[(names.get(tid, tid), round((when - pressed) * 1000)) for tid, when in ended.items()]}")
    expect_nothing_left(run)


def sound_matches_render(run, tools, scratch):
    """The sound written is the module's render, byte for byte, over the whole length played.

    The device starts paused while the ring is premixed and writes whole buffers of
    silence meanwhile; the music starts at a buffer boundary after them. Returns the
    seconds of music compared.
    """
    with open(run.sound, "rb") as sound:
        written = sound.read()
    seconds = len(written) // BYTES_PER_SECOND + 2
    reference = os.path.join(scratch, "render.wav")
    run_tool([tools.xm2wav, tools.module, reference, "--seconds", str(seconds)], what="xm2wav")
    with open(reference, "rb") as wav:
        render = riff_data(wav.read())
    first_sound = next((i for i, byte in enumerate(written) if byte), None)
    if first_sound is None:
        raise Failure(f"the sound file ({len(written)} bytes) holds only silence")
    start = first_sound - first_sound % DEVICE_BUFFER
    music = written[start:]
    if len(music) > len(render):
        raise Failure(f"{len(music)} bytes of music but only {len(render)} rendered")
    if music != render[:len(music)]:
        offset = next(i for i in range(len(music)) if music[i] != render[i])
        raise Failure(f"the sound written differs from xm2wav's render at byte {offset} of the music "
                      f"({offset / BYTES_PER_SECOND:.3f} s; the music starts at file byte {start})")
    return len(music) / BYTES_PER_SECOND


def riff_data(wav):
    position = 12
    while position + 8 <= len(wav):
        size = int.from_bytes(wav[position + 4:position + 8], "little")
        if wav[position:position + 4] == b"data":
            return wav[position + 8:position + 8 + size]
        position += 8 + size + (size & 1)
    raise Failure("xm2wav's output has no data chunk")


# ---- cases -------------------------------------------------------------------------


def case_window_click_close(run, tools, scratch):
    answer(run, "Escape")  # No: a normal window
    window = production_window(run)
    if window[4:] != (0, 0):
        raise Failure(f"window at {window[4:]}, expected (0, 0)")
    expect_moving_picture(window[0], run)
    click(window[0])
    expect_running(run, 1.5)  # a click in a window is swallowed
    close_as_user(tools.close, window[0])
    expect_exit(run, 0)
    expect_nothing_left(run)


def case_window_escape(run, tools, scratch):
    answer(run, "Escape")
    window = production_window(run)
    expect_moving_picture(window[0], run)
    expect_escape_ends_at_once(window[0], run)


def case_gles3_window_escape(run, tools, scratch):
    """--renderer gles3 in a window: the GL ES 3.0 context draws the moving picture, and
    Escape ends the run with 27."""
    window = production_window(run)
    expect_moving_picture(window[0], run)
    status, _ = escape(window[0], run)
    if status != 0x1B:
        raise Failure(f"isoline exited with {status} after Escape, expected 27")
    expect_nothing_left(run)


def case_fullscreen_click(run, tools, scratch):
    answer(run, "Return")  # Yes: full screen
    window = production_window(run)
    if window[4:] != (0, 0):
        raise Failure(f"full-screen window at {window[4:]}, expected (0, 0)")
    expect_moving_picture(window[0], run)
    click(window[0], 10, 10)
    expect_exit(run, 0, timeout=10)
    expect_nothing_left(run)
    size = run_tool(["xdpyinfo"]).stdout.decode(errors="replace")
    if "640x480 pixels" not in size:
        raise Failure("the display is not back in its own 640x480 mode")


def case_minimise_restore(run, tools, scratch):
    answer(run, "Escape")
    window = production_window(run)
    expect_moving_picture(window[0], run)
    minimise(window[0])
    expect_running(run, 2.0)  # minimised: no frames, the process and clock go on
    restore(window[0])
    expect_moving_picture(window[0], run)
    close_as_user(tools.close, window[0])
    expect_exit(run, 0)
    expect_nothing_left(run)


# Times after the clock start for the pictures of the full run, in seconds: each in
# the middle of a main scene and away from the flashes at its cuts.
PICTURE_TIMES = (20.0, 50.0, 65.0, 115.0, 155.0)
# The end is timed in the trace, from the sound file's opening (the device opens right
# after the clock starts, later by a few milliseconds) to the process's exit call.
# Early: the clock's 10 ms steps and the device's opening, a few ms; 0.05 s in all, so
# that a clock started before the content (0.2 s of start-up or more) is caught.
# Late: the frame that crosses the end (the last frame time the GL library measured),
# plus END_SLACK for what that measure leaves out: the swap's own presentation, the
# desktop's restore on the way out and the trace's wake-ups, which took up to 0.23 s
# together with load averages of 12 on two cores.
END_EARLY, END_SLACK = 0.05, 0.3


def case_runs_to_the_end(run, tools, scratch):
    answer(run, "Escape")  # No: a window, then left alone
    window = production_window(run)
    started = clock_start(run)
    shots = []
    for moment in PICTURE_TIMES:
        sleep_until(started + moment)
        shot = wait_for(f"a readable frame at {moment} s", lambda: screenshot(window[0]), run, 10)
        if not shows_picture(shot):
            raise Failure(f"the frame at {moment} s is blank")
        for earlier, other in zip(PICTURE_TIMES, shots):
            if not differ(other, shot):
                raise Failure(f"the frames at {earlier} s and {moment} s are the same")
        shots.append(shot)
    status = run.wait(PRODUCTION_END + 60 - (time.monotonic() - started))
    if status is None:
        raise Failure(f"isoline still runs {time.monotonic() - started:.1f} s after its clock start")
    if status != 0:
        raise Failure(f"isoline exited with {status} at the end, expected 0")
    _, _, exited, opened = read_trace(run)
    if opened is None:
        raise Failure("the trace does not show the sound file's opening")
    ran = exited - opened
    frames = run.frame_times()
    frame = frames[-1] if frames else 0.0
    print(f"the run ended {ran:.3f} s after the sound device opened (last frame {frame * 1000:.0f} ms, "
          f"{len(frames)} frames)")
    if not PRODUCTION_END - END_EARLY <= ran <= PRODUCTION_END + frame + END_SLACK:
        raise Failure(f"the production ended {ran:.3f} s after its clock start, expected {PRODUCTION_END} s "
                      f"(-{END_EARLY}, +{frame:.3f} + {END_SLACK})")
    expect_nothing_left(run)
    compared = sound_matches_render(run, tools, scratch)
    print(f"{compared:.2f} s of sound match the render")
    # The disk driver paces itself near real time; most of the run must have been heard.
    if compared < 0.8 * PRODUCTION_END:
        raise Failure(f"only {compared:.1f} s of sound were written in a {ran:.1f} s run")


def case_escape_at_random_time(run, tools, scratch):
    answer(run, "Escape")
    window = production_window(run)
    started = clock_start(run)
    moment = tools.at if tools.at is not None else random.uniform(1.0, PRODUCTION_END - 3.0)
    print(f"Escape at {moment:.2f} s after the clock start (--at {moment:.2f} repeats it)")
    sleep_until(started + moment)
    expect_escape_ends_at_once(window[0], run)
    compared = sound_matches_render(run, tools, scratch)
    print(f"{compared:.2f} s of sound match the render")


def case_escape_tap(run, tools, scratch):
    """A press and release of Escape within one frame (one xdotool call, no delay
    between them: microseconds, where a frame takes tens of milliseconds) ends the
    run, with the status of the last message taken, Escape's key-up: 27."""
    answer(run, "Escape")
    window = production_window(run)
    expect_moving_picture(window[0], run)
    run_tool(["xdotool", "windowfocus", "--sync", window[0]], check=False)
    run_tool(["xdotool", "keydown", "--delay", "0", "Escape", "keyup", "--delay", "0", "Escape"])
    expect_exit(run, 0x1B)
    expect_nothing_left(run)


def signal_at_question(run, number, status):
    """A signal while the question is shown ends the program with its status and
    takes the box, and the process SDL shows it in, along."""
    box = question_box(run)
    wait_for("the question to be mapped", lambda: viewable(box[0]), run, 30)
    os.kill(run.isoline(), number)
    expect_exit(run, status)
    expect_nothing_left_soon(run)


def case_interrupt_at_question(run, tools, scratch):
    signal_at_question(run, signal.SIGINT, 130)


def case_terminate_at_question(run, tools, scratch):
    signal_at_question(run, signal.SIGTERM, 143)


def signal_in_production(run, number, status):
    """A signal while the production runs ends it through its teardown (the threads
    joined, the window gone) with the signal's status, not 0 as at its end."""
    answer(run, "Escape")
    window = production_window(run)
    expect_moving_picture(window[0], run)
    os.kill(run.isoline(), number)
    expect_exit(run, status)
    names, ended, _, _ = read_trace(run)
    for tid, name in names.items():
        if name == "audio" and tid not in ended:
            raise Failure("the player's thread did not end before the process exit")
    expect_nothing_left_soon(run)


def case_interrupt_in_production(run, tools, scratch):
    signal_in_production(run, signal.SIGINT, 130)


def case_terminate_in_production(run, tools, scratch):
    signal_in_production(run, signal.SIGTERM, 143)


def case_no_sound_device(run, tools, scratch):
    """With no sound device (ALSA and no card) the program says so on standard error,
    names --no-sound first and then the dummy driver, keeps its own words and ends with 1."""
    answer(run, "Escape")
    expect_exit(run, 1, timeout=60)
    output = run.output_text()
    for words in ("no sound device", "--no-sound", "SDL_AUDIODRIVER=dummy", "Sound init failed."):
        if words not in output:
            raise Failure(f"'{words}' is not in the output:\n{output}")
    if output.index("--no-sound") > output.index("SDL_AUDIODRIVER=dummy"):
        raise Failure(f"the hint names the dummy driver before --no-sound:\n{output}")
    # The exit leaves the GL driver running, as the process's end takes it anyway: shutting
    # the display down first stops llvmpipe's rasteriser threads one by one, and while the
    # last flush's scene is still starting they can wait for each other for ever.
    names, ended, _, _ = read_trace(run)
    rasteriser = [tid for tid, name in names.items() if name.startswith("llvmpipe")]
    if not rasteriser:
        raise Failure(f"the GL driver's rasteriser threads were not seen starting; named threads: {names}")
    stopped = [names[tid] for tid in rasteriser if tid in ended]
    if stopped:
        raise Failure(f"the GL driver's threads were stopped before the exit: {stopped}")
    expect_nothing_left_soon(run)


# The second box, on a display without the full-screen mode (the CMake test gives this
# case a 1280x1024 screen), and the box that follows a No: every row starts the program
# with --fullscreen, answers the question No first where it says so, and ends the box
# then shown one way. A signal, to the program or to its whole group as `timeout`
# sends it, ends the program with the signal's status and takes the box along; the
# closing box dismissed, the program ends with 1 and has said why on standard error.
FALLBACK_BOX_ROWS = (
    # what, answer No first, signal (None: press Return), to the whole group, status
    ("SIGINT to the program at the question", False, signal.SIGINT, False, 130),
    ("SIGTERM to the program at the question", False, signal.SIGTERM, False, 143),
    ("SIGHUP to the program at the question", False, signal.SIGHUP, False, 129),
    ("SIGINT to the group at the question", False, signal.SIGINT, True, 130),
    ("SIGTERM to the group at the question", False, signal.SIGTERM, True, 143),
    ("SIGHUP to the group at the question", False, signal.SIGHUP, True, 129),
    ("SIGTERM to the group at the closing box", True, signal.SIGTERM, True, 143),
    ("the closing box dismissed", True, None, False, 1),
)


def mapped_box(run, what, caption="isoline"):
    """The box with that caption, once mapped: (id, ...) as windows() gives."""
    box = wait_for(what, lambda: next((w for w in xwindows.windows_named(caption) if w.klass == "()"), None), run, 60)
    wait_for(f"{what} to be mapped", lambda: viewable(box.id), run, 30)
    return (box.id,)


def case_fallback_box_ends(run, tools, scratch):
    run.kill()  # the rows start their own runs, with the options this case needs
    for what, answer_no, number, group, status in FALLBACK_BOX_ROWS:
        row = Run(tools, tempfile.mkdtemp(dir=scratch), args=["--no-sound", "--fullscreen"], traced=False)
        try:
            box = mapped_box(row, "the fallback question")
            if answer_no:
                focus(box[0])
                send_key("key", "Escape")
                box = mapped_box(row, "the box after No", caption="ERROR")
            if number is None:
                focus(box[0])
                send_key("key", "Return")
            elif group:
                os.killpg(row.group, number)
            else:
                os.kill(row.isoline(), number)
            expect_exit(row, status)
            expect_nothing_left_soon(row)
            if number is None and "declined; --windowed runs in a window" not in row.output_text():
                raise Failure(f"standard error does not say why:\n{row.output_text()}")
            print(f"{what}: status {status}")
        except Failure as failure:
            raise Failure(f"{what}: {failure}")
        finally:
            row.kill()


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}
# The options a case starts the program with (none: the question is asked).
CASE_ARGS = {"gles3_window_escape": ("--windowed", "--no-sound", "--renderer", "gles3")}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--isoline", required=True, help="the isoline executable")
    parser.add_argument("--close", required=True, help="the WM_DELETE_WINDOW helper")
    parser.add_argument("--xm2wav", required=True, help="the xm2wav executable")
    parser.add_argument("--module", required=True, help="the embedded module, assets/music.xm")
    parser.add_argument("--at", type=float, help="escape_at_random_time: the time to press Escape")
    parser.add_argument("case", choices=sorted(CASES))
    tools = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("drive.py: needs an X display (run under xvfb-run)", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        run = Run(tools, scratch, audio="alsa" if tools.case == "no_sound_device" else "disk",
                  args=CASE_ARGS.get(tools.case, ()))
        try:
            CASES[tools.case](run, tools, scratch)
        except Failure as failure:
            print(f"FAIL {tools.case}: {failure}", file=sys.stderr)
            return 1
        finally:
            run.kill()
            output = run.output_text()
            if output:
                print(output, end="")
    print(f"PASS {tools.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
