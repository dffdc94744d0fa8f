#!/usr/bin/python3
"""Writes the six text pages (default: assets/page-0.txt ... page-5.txt in this repository).

Deterministic: the wording lives below, line by line. Each page must keep the
shape the text layout was tuned for (bytes, lines, longest line, glyph
characters); the script refuses to write a page that does not. Each file is
written to a temporary name beside the output and renamed into place.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))  # atomic_write

from atomic_write import write_atomically  # noqa: E402

DEFAULT_FOLDER = os.path.join(HERE, '..', '..', '..', 'assets')

# The characters the font has; every other byte but space and newline is refused.
GLYPH_STRING = '-abcdefghijklmnopqrstuvwxyz!/@:.0123456789'

# Per page: bytes, lines, longest line (characters), glyph characters.
SHAPES = [
    (15, 1, 15, 15),
    (171, 9, 29, 134),
    (229, 12, 29, 157),
    (288, 14, 32, 223),
    (256, 12, 31, 181),
    (51, 2, 28, 45),
]

# Lines of each page, joined by single newlines. Page 4 ends with a newline,
# so its last line is empty.
PAGES = [
    [
        'isoline-invites',
    ],
    [
        '',
        'isoline 2027 invites you to',
        'three days of real-time',
        'graphics and music',
        'a big screen - a loud rig',
        'talks and a quiet room',
        'open 24 hours a day',
        '',
        'come and show us what you do!',
    ],
    [
        '',
        '',
        '  competitions:',
        'pc-demo:     64 megabytes',
        'intro:       64k or 4k',
        'music:       xm or it',
        'executable:  4k music',
        'pixels:      no ai at all',
        'photo:       shot this spring',
        'wild:        anything moving',
        'prizes for the top three',
        'in each!',
    ],
    [
        'when:  14-16 may 2027',
        'where: the old grain silo',
        '       harbour quay 7',
        '       saltmere',
        '',
        'by train: saltmere central',
        'ten minutes on foot along',
        'the waterfront to the silo',
        '',
        'bring your machine and its cable',
        'a multi-socket and headphones',
        'a sleeping bag and mat',
        'entries on usb sticks',
        'and a smile!',
    ],
    [
        '',
        '',
        'tickets:  30 at the door',
        '          20 with one entry',
        'food:     the cafe stays open',
        '          around the clock',
        'sleep:    in the quiet room',
        '          bring a sleeping-bag!',
        'no smoking indoors and be kind!',
        'web: www.isoline.example',
        'mail: orga@isoline.example',
        '',
    ],
    [
        'see everyone at isoline 2027',
        '-- www.isoline.example',
    ],
]


def page_text(lines):
    """The page's bytes: its lines joined by single newlines, no terminator."""
    return '\n'.join(lines).encode('ascii')


def shape(text):
    """(bytes, lines, longest line, glyph characters) of a page's bytes."""
    lines = text.split(b'\n')
    glyphs = sum(1 for c in text if chr(c) in GLYPH_STRING)
    return (len(text), len(lines), max(len(line) for line in lines), glyphs)


def check(number, text):
    """A message for the first way the page breaks its shape, or None."""
    for c in text:
        if chr(c) not in GLYPH_STRING and c not in (0x20, 0x0A):
            return 'page %d: character %r is not in the font' % (number, chr(c))
    if shape(text) != SHAPES[number]:
        return 'page %d: shape %s, the layout needs %s' % (number, shape(text), SHAPES[number])
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--output-dir', default=DEFAULT_FOLDER, help='folder for page-0.txt ... page-5.txt')
    args = parser.parse_args()
    texts = [page_text(lines) for lines in PAGES]
    for number, text in enumerate(texts):
        problem = check(number, text)
        if problem:
            print('make_pages: ' + problem, file=sys.stderr)
            return 1
    folder = os.path.abspath(args.output_dir)
    for number, text in enumerate(texts):
        path = os.path.join(folder, 'page-%d.txt' % number)
        try:
            write_atomically(path, text)
        except OSError as err:
            print('make_pages: cannot write %s: %s' % (path, err), file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
