"""Writing music into patterns: sections, pitches, chords and the recurring parts.

A `Section` is a stretch of bars written on its own timeline (32 rows a bar at
speed 3: a beat is 8 rows, a sixteenth 2 rows) and then cut into patterns.
Pitches are MIDI numbers (60 = C4 = the XM note C-4, number 49).
"""

from instruments import (KICK, SNARE, CLAP, HAT, OPEN_HAT, BASS, PAD_MINOR, PAD_MAJOR,
                         PLUCK, STAB_MINOR, STAB_MAJOR)

CHANNELS = 8
BAR = 32
BEAT = 8
STEP = 2   # rows per sixteenth
OFF = 'off'

# Effect numbers as stored in the cells.
ARPEGGIO, PORTA_UP, TONE_PORTA, VIBRATO, PANNING, OFFSET = 0x0, 0x1, 0x3, 0x4, 0x8, 0x9
VOLUME_SLIDE, JUMP, SET_VOLUME, EXTENDED, TEMPO = 0xA, 0xB, 0xC, 0xE, 0xF


def retrig(ticks):
    return (EXTENDED, 0x90 | ticks)


def cut(ticks):
    return (EXTENDED, 0xC0 | ticks)


def delay(ticks):
    return (EXTENDED, 0xD0 | ticks)


PITCH_CLASS = {'C': 0, 'C#': 1, 'Db': 1, 'D': 2, 'D#': 3, 'Eb': 3, 'E': 4, 'F': 5, 'F#': 6,
               'Gb': 6, 'G': 7, 'G#': 8, 'Ab': 8, 'A': 9, 'A#': 10, 'Bb': 10, 'B': 11}


def pitch(name):
    """'A5' -> 81, 'C#4' -> 61."""
    return PITCH_CLASS[name[:-1]] + 12 * (int(name[-1]) + 1)


def xm_note(p):
    return p - 11


class Chord:
    """A chord by root name and quality: 'Am', 'F', 'F#m', 'Bb'."""

    def __init__(self, text):
        minor = text.endswith('m')
        self.root = PITCH_CLASS[text[:-1] if minor else text]
        self.minor = minor
        self.tones = (0, 3, 7) if minor else (0, 4, 7)

    def transposed(self, semitones):
        names = ['C', 'C#', 'D', 'Eb', 'E', 'F', 'F#', 'G', 'Ab', 'A', 'Bb', 'B']
        return Chord(names[(self.root + semitones) % 12] + ('m' if self.minor else ''))

    def in_range(self, low):
        """The chord's root as the lowest pitch at or above `low`."""
        return low + (self.root - low) % 12


def chords(text):
    return [Chord(c) for c in text.split()]


class Pattern:
    def __init__(self, rows):
        self.rows = rows
        self.cells = {}

    def cell(self, row, channel):
        return tuple(self.cells.get((row, channel), (0, 0, 0, 0, 0)))

    def key(self):
        return (self.rows, tuple(sorted((k, tuple(v)) for k, v in self.cells.items())))


class Section:
    """Bars of music on one timeline; `put` writes one cell, later writes overwrite fields."""

    def __init__(self, bars, rows=None):
        self.rows = rows if rows is not None else bars * BAR
        self.cells = {}

    def put(self, row, channel, note=None, ins=0, vol=None, fx=None):
        if not 0 <= row < self.rows:
            return
        cell = self.cells.setdefault((row, channel), [0, 0, 0, 0, 0])
        if note == OFF:
            cell[0], cell[1] = 97, 0
        elif note is not None:
            cell[0] = xm_note(note)
            cell[1] = ins
        if vol is not None:
            cell[2] = 0x10 + max(0, min(64, vol))
        if fx is not None:
            cell[3], cell[4] = fx

    def effect_free(self, row, channel):
        cell = self.cells.get((row, channel))
        return cell is None or (cell[3] == 0 and cell[4] == 0)

    def truncate(self, rows):
        self.rows = rows
        self.cells = {k: v for k, v in self.cells.items() if k[0] < rows}

    def slice(self, lengths, tempi=()):
        """Cut into patterns of the given row counts; tempi: (section row, bpm) written as Fxx."""
        for row, bpm in tempi:
            channel = next(c for c in (0, 1, 2, 7, 5) if self.effect_free(row, c))
            self.put(row, channel, fx=(TEMPO, bpm))
        patterns, start = [], 0
        for length in lengths:
            p = Pattern(length)
            for (row, channel), cell in self.cells.items():
                if start <= row < start + length:
                    p.cells[(row - start, channel)] = list(cell)
            patterns.append(p)
            start += length
        assert start == self.rows, (start, self.rows)
        return patterns


# ---------------------------------------------------------------- parts

def drums(sec, bar0, bars, kick=True, clap=True, hats='sixteenths', vol=None, ch=(0, 1, 2)):
    """A four-on-the-floor bar: kick on the beats, clap on 2 and 4, hats by style."""
    k, s, h = ch
    for bar in range(bar0, bar0 + bars):
        base = bar * BAR
        for beat in range(4):
            row = base + beat * BEAT
            if kick:
                sec.put(row, k, pitch('C4'), KICK, vol)
            if clap and beat in (1, 3):
                sec.put(row, s, pitch('C4'), CLAP)
            if hats == 'sixteenths':
                for i, level in enumerate((28, 38, 52, 38)):
                    if i == 2:
                        sec.put(row + i * STEP, h, pitch('C4'), OPEN_HAT, 46)
                    else:
                        sec.put(row + i * STEP, h, pitch('C4'), HAT, level)
            elif hats == 'closed':
                for i, level in enumerate((36, 26, 50, 26)):
                    sec.put(row + i * STEP, h, pitch('C4'), HAT, level)
            elif hats == 'offbeat':
                sec.put(row + 4, h, pitch('C4'), OPEN_HAT, 34)
            elif hats == 'eighths':
                sec.put(row, h, pitch('C4'), HAT, 26)
                sec.put(row + 4, h, pitch('C4'), HAT, 38)


def snare_roll(sec, row0, rows, ch=1, start_vol=16, end_vol=56, ins=SNARE, step=STEP, tail_retrig=True):
    """Snare hits every `step` rows growing louder; the last beat retriggers every tick."""
    n = rows // step
    for i in range(n):
        row = row0 + i * step
        vol = start_vol + (end_vol - start_vol) * i // max(1, n - 1)
        fx = retrig(1) if tail_retrig and row >= row0 + rows - BEAT else None
        sec.put(row, ch, pitch('C4'), ins, vol, fx)


def bass_line(sec, bar0, progression, style='roll', ch=3, octave_low=pitch('E1'), vol=None,
              bars_per_chord=1):
    """Bass on each chord's root: 'roll' sixteenths around the kicks, 'offbeat' on the ands,
    'halftime' four long syncopated notes a bar."""
    for i, chord in enumerate(progression):
        root = chord.in_range(octave_low)
        for b in range(bars_per_chord):
            base = (bar0 + i * bars_per_chord + b) * BAR
            if style == 'halftime':
                for row, shift, level in ((0, 0, 46), (10, 0, 32), (20, 12, 36), (26, 0, 32)):
                    sec.put(base + row, ch, root + shift, BASS, level if vol is None else vol)
                continue
            for beat in range(4):
                row = base + beat * BEAT
                if style == 'roll':
                    for j, (shift, level) in enumerate(((0, 40), (12, 30), (0, 36))):
                        sec.put(row + (j + 1) * STEP, ch, root + shift, BASS,
                                level if vol is None else vol, cut(2) if j == 1 else None)
                elif style == 'offbeat':
                    sec.put(row + 4, ch, root + (12 if beat % 2 else 0), BASS, vol)
                elif style == 'octaves':
                    sec.put(row, ch, root, BASS, vol)
                    sec.put(row + 4, ch, root + 12, BASS, vol, cut(2))


def pads(sec, bar0, progression, ch=4, vol=None, bars_per_chord=1, low=pitch('F3')):
    for i, chord in enumerate(progression):
        ins = PAD_MINOR if chord.minor else PAD_MAJOR
        sec.put((bar0 + i * bars_per_chord) * BAR, ch, chord.in_range(low), ins, vol)


def stabs(sec, bar0, progression, rows=(0, 6, 12, 20, 26), ch=4, vol=None, low=pitch('F3')):
    for i, chord in enumerate(progression):
        ins = STAB_MINOR if chord.minor else STAB_MAJOR
        for r in rows:
            sec.put((bar0 + i) * BAR + r, ch, chord.in_range(low), ins, vol)


def pump(sec, bar0, bars, ch=4, levels=(16, 30, 40, 46)):
    """Duck the channel on every kick and let it swell back over the beat (volume column)."""
    for bar in range(bar0, bar0 + bars):
        for beat in range(4):
            for i, level in enumerate(levels):
                sec.put(bar * BAR + beat * BEAT + i * STEP, ch, vol=level)


ARP_SHAPES = {
    'up': (0, 1, 2, 3, 4, 3, 2, 1),
    'wide': (0, 2, 4, 1, 3, 5, 4, 2),
    'fall': (5, 4, 2, 3, 1, 2, 0, 1),
}


def arp(sec, bar0, progression, shape='up', ch=5, ins=PLUCK, vols=(44, 28, 36, 28), low=pitch('A4'),
        bars_per_chord=1, vol_scale=1.0):
    """Sixteenth arpeggio of chord tones over two octaves, accented on the beats."""
    order = ARP_SHAPES[shape]
    for i, chord in enumerate(progression):
        root = chord.in_range(low - 5)
        tones = [root + t for t in chord.tones] + [root + 12 + t for t in chord.tones]
        for b in range(bars_per_chord):
            base = (bar0 + i * bars_per_chord + b) * BAR
            for step in range(16):
                note = tones[order[step % len(order)]]
                vol = int(vols[step % 4] * vol_scale)
                sec.put(base + step * STEP, ch, note, ins, vol)


def melody(sec, row0, notes, ch, ins, vol=None, transpose=0, slide=None):
    """notes: (pitch name or None for a rest, length in sixteenths), or with a third field
    'slide' to glide into the note with tone portamento. A rest writes a key-off."""
    row = row0
    for item in notes:
        name, length = item[0], item[1]
        if name is None:
            sec.put(row, ch, OFF)
        elif len(item) > 2 and item[2] == 'slide':
            sec.put(row, ch, pitch(name) + transpose, 0, vol, (TONE_PORTA, slide or 0x30))
        else:
            sec.put(row, ch, pitch(name) + transpose, ins, vol)
        row += length * STEP
    return row


def echo(sec, src, dst, rows_later, vol, pan, row0=0, row1=None, skip=()):
    """Copy the notes of channel src to dst, later and quieter, panned with 8xx."""
    row1 = sec.rows if row1 is None else row1
    for (row, channel), cell in sorted(sec.cells.items()):
        if channel != src or not (row0 <= row < row1) or cell[0] == 0:
            continue
        target = row + rows_later
        if target >= sec.rows or any(a <= target < b for a, b in skip):
            continue
        if cell[0] == 97:
            sec.put(target, dst, OFF)
        elif cell[1]:
            sec.put(target, dst, cell[0] + 11, cell[1], vol, (PANNING, pan))


def fade_out(sec, row0, rows, levels, floor_db=-40.0):
    """Set-volume on every row so that each channel dies away evenly in decibels.

    levels: {channel: volume at row0}. The last faded row (row0 + rows - 1) sits
    floor_db below the start and row0 + rows is silent."""
    for i in range(rows + 1):
        gain = 0.0 if i == rows else 10 ** (floor_db * i / (rows - 1) / 20)
        for ch, start_vol in levels.items():
            sec.put(row0 + i, ch, vol=round(start_vol * gain))
