"""Packs patterns, instruments and samples into XM bytes (format version 0x0104).

Layout written: the 336-byte module header (header size 276 counted from
offset 60), the patterns (9-byte header each, cells packed where that saves a
byte), then the instruments, each a 263-byte header followed, when it has a
sample, by one 40-byte sample header and the sample's 8-bit delta data.
"""

import math
import struct

from synth import C4_RATE

NOTE_OFF = 97
LOOP_TYPE = {'none': 0, 'forward': 1, 'pingpong': 2}


def fixed_text(text, size):
    raw = text.encode('ascii')[:size]
    return raw + b'\0' * (size - len(raw))


class Instrument:
    """One instrument: a name, at most one sample and its envelopes.

    Envelope points are (tick, value 0..64); sustain is a point index or None;
    loop is (start index, end index) or None. Panning envelope values are
    centred on 32.
    """

    def __init__(self, name, wave=None, volume=64, panning=128, fadeout=0,
                 volume_envelope=None, volume_sustain=None, volume_loop=None,
                 panning_envelope=None, panning_sustain=None, panning_loop=None,
                 vibrato=(0, 0, 0, 0), relative_note=0):
        self.name = name
        self.wave = wave
        self.volume = volume
        self.panning = panning
        self.fadeout = fadeout
        self.volume_envelope = volume_envelope or []
        self.volume_sustain = volume_sustain
        self.volume_loop = volume_loop
        self.panning_envelope = panning_envelope or []
        self.panning_sustain = panning_sustain
        self.panning_loop = panning_loop
        self.vibrato = vibrato          # type, sweep, depth, rate
        self.relative_note = relative_note  # extra transposition in semitones


def tuning(wave):
    """Relative note and finetune that make note C-4 play the wave at its rate."""
    semitones = 12.0 * math.log2(wave.rate / C4_RATE)
    note = int(round(semitones))
    finetune = int(round((semitones - note) * 128.0)) + (2 if wave.tuned else 0)
    return note, max(-128, min(127, finetune))


def to_bytes8(frames):
    """Float frames to signed 8-bit values, rounded half away from zero."""
    out = []
    for x in frames:
        v = int(math.floor(x * 127.0 + 0.5))
        out.append(max(-128, min(127, v)))
    return out


def delta8(values):
    out, last = bytearray(), 0
    for v in values:
        out.append((v - last) & 0xFF)
        last = v
    return bytes(out)


def envelope_bytes(points):
    raw = b''
    for tick, value in points[:12]:
        raw += struct.pack('<HH', tick, value)
    return raw + b'\0' * (48 - len(raw))


def envelope_type(points, sustain, loop):
    if len(points) < 2:
        return 0
    return 1 | (2 if sustain is not None else 0) | (4 if loop is not None else 0)


def pack_instrument(ins):
    has_sample = ins.wave is not None
    header = struct.pack('<I', 263) + fixed_text(ins.name, 22) + b'\0'
    header += struct.pack('<H', 1 if has_sample else 0)
    header += struct.pack('<I', 40) + b'\0' * 96
    header += envelope_bytes(ins.volume_envelope) + envelope_bytes(ins.panning_envelope)
    vol_loop = ins.volume_loop or (0, 0)
    pan_loop = ins.panning_loop or (0, 0)
    header += bytes([
        len(ins.volume_envelope), len(ins.panning_envelope),
        ins.volume_sustain or 0, vol_loop[0], vol_loop[1],
        ins.panning_sustain or 0, pan_loop[0], pan_loop[1],
        envelope_type(ins.volume_envelope, ins.volume_sustain, ins.volume_loop),
        envelope_type(ins.panning_envelope, ins.panning_sustain, ins.panning_loop),
    ])
    header += bytes(ins.vibrato) + struct.pack('<H', ins.fadeout)
    header += b'\0' * (263 - len(header))
    if not has_sample:
        return header
    wave = ins.wave
    values = to_bytes8(wave.frames)
    note, finetune = tuning(wave)
    note += ins.relative_note
    loop_start, loop_length = (wave.loop_start, wave.loop_length) if wave.loop != 'none' else (0, 0)
    sample = struct.pack('<III', len(values), loop_start, loop_length)
    sample += struct.pack('<BbBBbB', ins.volume, finetune, LOOP_TYPE[wave.loop], ins.panning, note, 0)
    sample += fixed_text(ins.name, 22)
    return header + sample + delta8(values)


def pack_cell(cell):
    """Five bytes when every field is present, otherwise the flag byte and the fields present."""
    note, instrument, volume, effect, parameter = cell
    if all(cell):
        return bytes(cell)
    mask = 0x80
    body = bytearray()
    for bit, value in enumerate(cell):
        if value:
            mask |= 1 << bit
            body.append(value)
    return bytes([mask]) + bytes(body)


def pack_pattern(pattern, channels):
    data = bytearray()
    for row in range(pattern.rows):
        for channel in range(channels):
            data += pack_cell(pattern.cell(row, channel))
    return struct.pack('<IBHH', 9, 0, pattern.rows, len(data)) + bytes(data)


def pack_module(name, channels, speed, bpm, orders, patterns, instruments, restart=0):
    """The whole XM file: Amiga frequency table (flags 0)."""
    head = b'Extended Module: ' + fixed_text(name, 20) + b'\x1a'
    head += fixed_text('isoline composer', 20) + struct.pack('<H', 0x0104)
    head += struct.pack('<IHHHHHHHH', 276, len(orders), restart, channels, len(patterns),
                        len(instruments), 0, speed, bpm)
    head += bytes(orders) + b'\0' * (256 - len(orders))
    body = b''.join(pack_pattern(p, channels) for p in patterns)
    body += b''.join(pack_instrument(i) for i in instruments)
    return head + body
