"""The tunes: melodies as (pitch name or None for a rest, length in sixteenths[, 'slide'])."""

# The main theme in A minor, four bars a line: over Am F C G, then Am F C E.
THEME = [
    ('E5', 3), ('A5', 3), ('B5', 2), ('C6', 3), ('B5', 2), ('A5', 3),
    ('A5', 3), ('F5', 3), ('A5', 2), ('C6', 3), ('A5', 2), ('G5', 3),
    ('G5', 3), ('E5', 3), ('G5', 2), ('C6', 3), ('D6', 2), ('E6', 3),
    ('D6', 6), ('B5', 2), ('G5', 4), ('D6', 4),
    ('E6', 3), ('D6', 3), ('C6', 2), ('B5', 3), ('C6', 2), ('A5', 3),
    ('A5', 3), ('C6', 3), ('F6', 2), ('E6', 3), ('C6', 2), ('A5', 3),
    ('G5', 3), ('C6', 3), ('E6', 2), ('D6', 3), ('C6', 2), ('B5', 3),
    ('B5', 6), ('G#5', 2), ('E5', 4), ('B5', 2), (None, 2),
]

# The answer over F G Am Am F G E E, gliding into its long notes.
ANSWER = [
    ('A5', 4), ('C6', 4), ('F6', 6), ('E6', 2),
    ('D6', 6), ('B5', 2), ('D6', 4), ('G6', 4),
    ('E6', 8, 'slide'), ('C6', 4), ('A5', 4),
    ('B5', 4), ('C6', 4), ('E6', 4), ('A6', 4, 'slide'),
    ('A6', 6), ('G6', 2), ('F6', 4), ('C6', 4),
    ('D6', 6), ('E6', 2), ('D6', 4), ('B5', 4),
    ('G#5', 4), ('B5', 4), ('E6', 8, 'slide'),
    ('D6', 4), ('B5', 4), ('G#5', 4), (None, 4),
]

# The theme slowed to half speed for the bell of the opening, over Am . F . C . G .
MOTIF = [
    ('E5', 6), ('A5', 6), ('B5', 4), ('C6', 12), ('B5', 4),
    ('A5', 6), ('F5', 6), ('A5', 4), ('C6', 12), (None, 4),
    ('G5', 6), ('E5', 6), ('G5', 4), ('C6', 8), ('D6', 4), ('E6', 4),
    ('D6', 12), ('B5', 4), ('G5', 8), (None, 8),
]

# The breakdown's song for the strings, over Dm Am F G Dm Am Bb E.
BREAKDOWN = [
    ('F5', 8), ('E5', 4), ('D5', 4),
    ('C5', 8), ('E5', 8),
    ('A5', 12), ('G5', 4),
    ('G5', 8), ('D5', 8),
    ('F5', 8), ('A5', 4), ('D6', 4),
    ('C6', 8), ('B5', 4), ('A5', 4),
    ('D6', 8), ('F6', 8),
    ('E6', 12), (None, 4),
]

# The climax's counter-line for the strings, under the theme from the third beat
# of its first bar: it moves where the theme holds and against it where it runs,
# over (Am) F C G Am F C E.
COUNTER = [
    ('E5', 4), ('D5', 4),
    ('A4', 4), ('C5', 4), ('F5', 4), ('E5', 4),
    ('C5', 8), ('G4', 8),
    ('B4', 2), ('C5', 2), ('D5', 4), ('B4', 4), ('D5', 4),
    ('C5', 8), ('E5', 8),
    ('F5', 8), ('C5', 8),
    ('E5', 8), ('G5', 4), ('F5', 4),
    ('E5', 4), ('D5', 4), ('B4', 6), (None, 2),
]

# One long note a bar for the accents, each gliding up from the one before.
CLIMB = ['A5', 'B5', 'C6', 'E6', 'F6', 'G6', 'G#6', 'B6']

A_MINOR = [9, 11, 0, 2, 4, 5, 7]   # pitch classes of the natural minor scale


def third_below(p, over_e_major=False):
    """The diatonic third under pitch p in A minor (G# counts as G); over an E major
    chord a G becomes G#."""
    pc = p % 12
    if pc not in A_MINOR:
        pc = (pc - 1) % 12
        p -= 1
    i = A_MINOR.index(pc)
    target = A_MINOR[(i - 2) % 7]
    lower = p - ((pc - target) % 12)
    return lower + 1 if over_e_major and target == 7 else lower
