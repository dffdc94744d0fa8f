#!/usr/bin/python3
"""Writes the production's XM module (default: assets/music.xm in this repository).

Deterministic: the same sources always give the same bytes. The file is
written to a temporary name beside the output and renamed into place.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, os.pardir))  # atomic_write

from atomic_write import write_atomically  # noqa: E402
import instruments  # noqa: E402
import score  # noqa: E402
import timing  # noqa: E402
from xm_writer import pack_module  # noqa: E402

DEFAULT_OUTPUT = os.path.join(HERE, '..', '..', '..', 'assets', 'music.xm')
CHANNELS, SPEED, BPM = 8, 3, 134


def build():
    """The module bytes."""
    played = score.song()
    unique, orders, index = [], [], {}
    for pattern in played:
        key = pattern.key()
        if key not in index:
            index[key] = len(unique)
            unique.append(pattern)
        orders.append(index[key])
    return pack_module('isoline 2027', CHANNELS, SPEED, BPM, orders, unique, instruments.build())


def report(data):
    module = timing.read_module(data)
    starts, total = timing.walk(module)
    print('%d bytes, %d orders, %d patterns, %d instruments' %
          (len(data), module['length'], len(module['patterns']), module['instruments']))
    for order, seconds in starts:
        rows = len(module['patterns'][module['orders'][order]])
        print('order %2d  pattern %2d  %3d rows  starts %7.3f s' %
              (order, module['orders'][order], rows, seconds))
    print('length %.3f s' % total)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--output', default=DEFAULT_OUTPUT, help='where to write the module')
    parser.add_argument('--report', action='store_true', help='print the order timing')
    args = parser.parse_args()
    data = build()
    out = os.path.abspath(args.output)
    try:
        write_atomically(out, data)
    except OSError as err:
        print('make_music: cannot write %s: %s' % (out, err), file=sys.stderr)
        return 1
    if args.report:
        report(data)
    return 0


if __name__ == '__main__':
    sys.exit(main())
