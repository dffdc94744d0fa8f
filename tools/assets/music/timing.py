"""Reads an XM file's order list and cells and walks it as our player times it.

A tick lasts floor(2.5 * 44100 / bpm) frames; a row lasts speed + pattern
delay ticks; Fxx, EEx, Bxx and Dxx act at the row tick. The walk ends when the
song comes back to an order position it has already started, which for this
module is the jump from the last pattern to the first.
"""

import struct

MIX_RATE = 44100


def frames_per_tick(bpm):
    return int(2.5 * MIX_RATE / bpm)


def read_module(data):
    """Header fields, the order list and each pattern as a list of rows of 5-byte cells."""
    header_size, length, restart, channels, count, instruments, flags, speed, bpm = \
        struct.unpack_from('<IHHHHHHHH', data, 60)
    orders = list(data[80:80 + length])
    pos = 60 + header_size
    patterns = []
    for _ in range(count):
        _, _, rows, size = struct.unpack_from('<IBHH', data, pos)
        pos += 9
        cells, end = [], pos + size
        while size and len(cells) < rows * channels:
            b = data[pos]
            pos += 1
            if b & 0x80:
                cell = []
                for bit in range(5):
                    if b & (1 << bit):
                        cell.append(data[pos])
                        pos += 1
                    else:
                        cell.append(0)
            else:
                cell = [b] + list(data[pos:pos + 4])
                pos += 4
            cells.append(tuple(cell))
        pos = end
        patterns.append([cells[r * channels:(r + 1) * channels] for r in range(rows)])
    return dict(length=length, restart=restart, channels=channels, patterns=patterns,
                instruments=instruments, flags=flags, speed=speed, bpm=bpm, orders=orders,
                instrument_offset=pos)


def walk(module):
    """(order position, start time in seconds) for every order entry played, and the total."""
    speed, bpm = module['speed'], module['bpm']
    frames = 0
    order, row = 0, 0
    starts, seen = [], set()
    while True:
        if row == 0:
            if order in seen:
                break
            seen.add(order)
            starts.append((order, frames / MIX_RATE))
        pattern = module['patterns'][module['orders'][order]]
        delay_rows, next_order, next_row = 0, None, None
        for note, ins, vol, effect, param in pattern[row]:
            if effect == 0xF:
                if param < 32:
                    speed = param
                else:
                    bpm = param
            elif effect == 0xE and param >> 4 == 0xE:
                delay_rows = param & 15
            elif effect == 0xB:
                next_order, next_row = (param if param < module['length'] else 0), 0
            elif effect == 0xD:
                next_row = (param >> 4) * 10 + (param & 15)
                next_row = 0 if next_row > 63 else next_row
                if next_order is None:
                    next_order = order + 1
        frames += speed * (1 + delay_rows) * frames_per_tick(bpm)
        if next_row is not None:
            order = next_order if next_order < module['length'] else 0
            row = next_row
        else:
            row += 1
            if row >= len(pattern):
                row, order = 0, order + 1
                if order >= module['length']:
                    order = module['restart']
    return starts, frames / MIX_RATE
