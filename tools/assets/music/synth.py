"""Sample synthesis for the module: drums, basses, pads, leads and effects.

Every routine returns a `Wave`: float frames in -1..1 plus its loop, at a
stated sample rate (the rate at which the note C-4 plays it). Nothing here is
random in the usual sense: noise comes from one xorshift generator seeded per
sample, so the generator always writes the same bytes.

Tonal samples are built so that the XM note names the musical note: a cycle of
32 frames at 8363 Hz is C4, so a wave with a cycle of 32 * 2^k frames gets the
relative note 12 * k (and finetune +2, the 1.9 cents 8363 / 32 lies below C4).
"""

import math

TAU = 2.0 * math.pi
C4_RATE = 8363.0  # Hz at which note C-4 plays a sample with relative note 0


class Wave:
    """Frames in -1..1, loop kind ('none', 'forward', 'pingpong'), loop range in frames."""

    def __init__(self, frames, rate, loop='none', loop_start=0, loop_length=0, tuned=False):
        if loop == 'none':
            frames = fade_tail(frames)
        self.frames = frames
        self.rate = rate                # frames per second when note C-4 plays it
        self.loop = loop
        self.loop_start = loop_start
        self.loop_length = loop_length
        self.tuned = tuned              # a cycle-exact tonal sample (gets the +2 finetune)


class Noise:
    """xorshift32: white noise in -1..1, the same sequence for the same seed."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return (x / 2147483648.0) - 1.0


# ---------------------------------------------------------------- helpers

def fade_tail(xs, frames=256):
    """A sample without a loop stops dead at its end: bring its last frames down to 0."""
    n = min(frames, len(xs) // 4)
    out = list(xs)
    for i in range(n):
        out[len(xs) - n + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / n)
    return out


def lowpass(xs, coeff):
    """One-pole low-pass; coeff 0..1 is the fraction of the step taken per frame."""
    out, y = [], 0.0
    for x in xs:
        y += coeff * (x - y)
        out.append(y)
    return out


def highpass(xs, coeff):
    """One-pole high-pass: the input minus its low-passed self."""
    return [x - y for x, y in zip(xs, lowpass(xs, coeff))]


def normalise(xs, peak=0.98):
    top = max(abs(x) for x in xs) or 1.0
    return [x * peak / top for x in xs]


def soften(xs, drive):
    """Normalise, then round the peaks off with tanh: more body for the same peak."""
    xs = normalise(xs, 1.0)
    return normalise([math.tanh(drive * x) for x in xs])


def saw_table(harmonics, size=4096, tilt=1.0):
    """One band-limited cycle: sum of sin(k x) / k^tilt for k = 1..harmonics."""
    table = []
    for i in range(size):
        p = TAU * i / size
        table.append(sum(math.sin(k * p) / (k ** tilt) for k in range(1, harmonics + 1)))
    return normalise(table, 1.0)


def square_table(harmonics, size=4096, duty=0.5):
    """One band-limited pulse cycle of the given duty (odd harmonics at duty 0.5)."""
    table = []
    for i in range(size):
        p = TAU * i / size
        v = 0.0
        for k in range(1, harmonics + 1):
            v += math.sin(math.pi * k * duty) / k * math.cos(k * p - math.pi * k * duty)
        table.append(v)
    return normalise(table, 1.0)


def read_table(table, phase):
    """Linear read of a cycle table at phase in cycles (any real number)."""
    size = len(table)
    pos = (phase - math.floor(phase)) * size
    i = int(pos)
    f = pos - i
    return table[i % size] + f * (table[(i + 1) % size] - table[i % size])


def voices(length, parts, seed):
    """Sum of table voices that each run a whole number of cycles over `length` frames.

    parts: (table, cycles, gain). Whole cycles make the sum loop seamlessly.
    """
    rng = Noise(seed)
    phases = [(rng.next() + 1.0) * 0.5 for _ in parts]
    out = [0.0] * length
    for (table, cycles, gain), phase in zip(parts, phases):
        step = cycles / length
        for i in range(length):
            out[i] += gain * read_table(table, phase + step * i)
    return out


def chord_cycles(base, semitones):
    """Whole cycle counts nearest to the tempered intervals above a base count."""
    return [int(round(base * 2.0 ** (s / 12.0))) for s in semitones]


# ---------------------------------------------------------------- drums

def kick():
    rate = C4_RATE * 2
    n = int(0.34 * rate)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        freq = 46.0 + 120.0 * math.exp(-t / 0.028) + 300.0 * math.exp(-t / 0.004)
        phase += freq / rate
        amp = math.exp(-t / 0.12) * min(1.0, t / 0.0015 + 0.2)
        out.append(math.tanh(2.4 * amp * math.sin(TAU * phase)))
    return Wave(normalise(out), rate)


def snare():
    rate = C4_RATE * 4
    n = int(0.24 * rate)
    rng = Noise(0x5A4E)
    noise = highpass([rng.next() for _ in range(n)], 0.08)
    noise = lowpass(noise, 0.55)
    out = []
    for i in range(n):
        t = i / rate
        tone = math.sin(TAU * (182.0 * t + 40.0 * 0.01 * (1 - math.exp(-t / 0.01))))
        out.append(0.75 * tone * math.exp(-t / 0.045) + 0.9 * noise[i] * math.exp(-t / 0.075))
    return Wave(normalise(out), rate)


def clap():
    rate = C4_RATE * 4
    n = int(0.22 * rate)
    rng = Noise(0xC1A9)
    noise = lowpass(highpass([rng.next() for _ in range(n)], 0.18), 0.35)
    out = []
    for i in range(n):
        t = i / rate
        env = 0.0
        for burst in (0.0, 0.009, 0.019):
            if t >= burst:
                env = max(env, math.exp(-(t - burst) / 0.004))
        if t >= 0.028:
            env = max(env, 0.8 * math.exp(-(t - 0.028) / 0.06))
        out.append(noise[i] * env)
    out = normalise(out)
    return Wave(normalise([math.tanh(2.2 * x) for x in out]), rate)


def hat(length, decay, seed):
    rate = C4_RATE * 4
    n = int(length * rate)
    rng = Noise(seed)
    metal = []
    for i in range(n):
        t = i / rate
        m = sum(1.0 if math.sin(TAU * f * t) > 0 else -1.0 for f in (2210.0, 3170.0, 4290.0, 5630.0))
        metal.append(0.18 * m + rng.next())
    body = highpass(highpass(metal, 0.45), 0.45)
    out = [body[i] * math.exp(-(i / rate) / decay) * min(1.0, i / 20.0) for i in range(n)]
    return Wave(soften(out, 2.5), rate)


def crash():
    """Struck noise that settles into a looped noise tail; the instrument fades it."""
    rate = C4_RATE * 3
    n = int(0.55 * rate)
    rng = Noise(0xC7A5)
    raw = [rng.next() + 0.25 * (1.0 if math.sin(TAU * 3390.0 * i / rate) > 0 else -1.0)
           for i in range(n)]
    body = highpass(raw, 0.3)
    out = []
    for i in range(n):
        t = i / rate
        out.append(body[i] * (0.55 + 0.45 * math.exp(-t / 0.08)))
    loop_length = int(0.3 * rate)
    return Wave(normalise(out), rate, 'forward', n - loop_length, loop_length)


def tom():
    rate = C4_RATE * 2
    n = int(0.36 * rate)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        phase += (95.0 + 90.0 * math.exp(-t / 0.06)) / rate
        out.append(math.sin(TAU * phase) * math.exp(-t / 0.12))
    return Wave(normalise(out), rate)


# ---------------------------------------------------------------- basses

def pluck_bass():
    """Saw whose brightness falls over 36 cycles, then one looped dark cycle."""
    cycle, count = 128, 36
    rate = C4_RATE * 4
    frames = []
    for c in range(count + 1):
        bright = 4.0 + 40.0 * math.exp(-c / 7.0)
        for i in range(cycle):
            p = TAU * i / cycle
            v = 0.0
            for k in range(1, 48):
                v += math.sin(k * p) / k * math.exp(-(k - 1) / bright)
            frames.append(v)
    frames = normalise(frames)
    return Wave(frames, rate, 'forward', count * cycle, cycle, tuned=True)


def sub_bass():
    cycle = 128
    frames = [math.sin(TAU * i / cycle) + 0.18 * math.sin(2 * TAU * i / cycle) for i in range(cycle)]
    return Wave(normalise(frames), C4_RATE * 4, 'forward', 0, cycle, tuned=True)


# ---------------------------------------------------------------- pads and leads

def pad_chord(semitones, seed):
    """A detuned saw chord looping over 128 root cycles of 64 frames."""
    cycle, base = 64, 128
    length = cycle * base
    parts = []
    for cycles in chord_cycles(base, semitones):
        harmonics = max(1, int(0.42 * length / cycles))
        table = saw_table(min(harmonics, 24), tilt=1.35)
        for detune, gain in ((-1, 0.7), (0, 1.0), (1, 0.7)):
            parts.append((table, cycles + detune, gain))
    frames = soften(voices(length, parts, seed), 1.8)
    return Wave(frames, C4_RATE * 2, 'forward', 0, length, tuned=True)


def strings():
    """A soft detuned ensemble note, looped back and forth so its seam never clicks."""
    cycle, base = 64, 96
    length = cycle * base
    table = saw_table(14, tilt=1.6)
    parts = [(table, base, 1.0), (table, base - 1, 0.8), (table, base + 1, 0.8),
             (table, 2 * base + 1, 0.3)]
    frames = soften(voices(length, parts, 0x57A1), 1.5)
    return Wave(frames, C4_RATE * 2, 'pingpong', 0, length, tuned=True)


def lead():
    """Three detuned saws and a quiet octave, looped over 128 cycles of 32 frames."""
    cycle, base = 32, 128
    length = cycle * base
    table = saw_table(13, tilt=1.1)
    parts = [(table, base, 1.0), (table, base - 1, 0.75), (table, base + 1, 0.75),
             (table, 2 * base, 0.25)]
    frames = soften(voices(length, parts, 0x1EAD), 1.8)
    return Wave(frames, C4_RATE, 'forward', 0, length, tuned=True)


def pluck():
    """A pulse whose brightness falls over 24 cycles, then one looped cycle."""
    cycle, count = 32, 24
    frames = []
    for c in range(count + 1):
        bright = 1.5 + 10.0 * math.exp(-c / 5.0)
        for i in range(cycle):
            p = TAU * i / cycle
            v = 0.0
            for k in range(1, 15):
                duty_gain = math.sin(math.pi * k * 0.3) / k
                v += duty_gain * math.cos(k * p) * math.exp(-(k - 1) / bright)
            frames.append(v)
    frames = normalise(frames)
    return Wave(frames, C4_RATE, 'forward', count * cycle, cycle, tuned=True)


def bell():
    """Two-operator bell: a sine carrier at C4 moved by a modulator at 3.5 times it."""
    rate = C4_RATE * 2
    n = int(0.9 * rate)
    f = 261.6256
    out = []
    for i in range(n):
        t = i / rate
        index = 2.2 * math.exp(-t / 0.25)
        m = math.sin(TAU * 3.5 * f * t)
        out.append(math.sin(TAU * f * t + index * m) * math.exp(-t / 0.35) * min(1.0, t / 0.002))
    return Wave(normalise(out), rate)


def stab(semitones, seed):
    """A short bright chord hit whose brightness and level fall together."""
    cycle, base = 64, 32
    rate = C4_RATE * 2
    n = int(0.42 * rate)
    cycles = chord_cycles(base, semitones)
    rng = Noise(seed)
    tables = [saw_table(min(20, int(0.4 * cycle * base / c)), tilt=1.0) for c in cycles]
    dark = [saw_table(3, tilt=1.0) for _ in cycles]
    out = [0.0] * n
    for table, soft, c in zip(tables, dark, cycles):
        for detune in (-0.25, 0.25):
            phase0 = (rng.next() + 1.0) * 0.5
            step = (c + detune) / (cycle * base)
            for i in range(n):
                t = i / rate
                mix = math.exp(-t / 0.07)
                ph = phase0 + step * i
                out[i] += (mix * read_table(table, ph) + (1 - mix) * read_table(soft, ph)) \
                    * math.exp(-t / 0.16)
    return Wave(normalise(out), rate, tuned=True)


# ---------------------------------------------------------------- effects

def impact():
    """A falling boom with a burst of dark noise: the flash and the final hit."""
    rate = C4_RATE
    n = int(1.5 * rate)
    rng = Noise(0x1B0A)
    noise = lowpass([rng.next() for _ in range(n)], 0.2)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        phase += (34.0 + 70.0 * math.exp(-t / 0.09)) / rate
        boom = math.sin(TAU * phase) * math.exp(-t / 0.45)
        out.append(math.tanh(1.5 * boom) + 0.5 * noise[i] * math.exp(-t / 0.18))
    return Wave(normalise(out), rate)


def riser_noise():
    """Band-limited noise looped; the patterns sweep its pitch and level upwards."""
    rate = C4_RATE * 2
    n = 4096
    rng = Noise(0x7153)
    noise = lowpass(highpass([rng.next() for _ in range(n)], 0.05), 0.5)
    return Wave(normalise(noise), rate, 'forward', 0, n)


def zap():
    rate = C4_RATE * 4
    n = int(0.18 * rate)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        phase += (90.0 + 2400.0 * math.exp(-t / 0.025)) / rate
        square = 1.0 if (phase % 1.0) < 0.5 else -1.0
        out.append(square * math.exp(-t / 0.06))
    return Wave(normalise(lowpass(out, 0.4)), rate)
