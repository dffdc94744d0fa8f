"""The piece: sections in playing order, each cut into patterns with its tempi.

Timing. The picture cuts every 14.48 s (eight bars here) after an opening of
28.96 s. The opening plays at 134 BPM: 512 rows of 2466 frames (822 frames a
tick at 44,100 Hz) plus a 6-row breath reach 28.966 s. From there each two-bar
pattern plays its first bar at 133 BPM (2484 frames a row) and its second at
132 BPM (2505), 3.62014 s a pattern, so every eight bars last 14.4805 s and the
cuts stay within 11 ms. The eight accent bars are one pattern each, with tempi
chosen so that each lands within 9 ms of its cut; the last
bars slow to 130 BPM so that the final hit lands just before 172.48 s, and a
24-row hold at 132 BPM, silent from its 21st row (173.58 s), ends the song at
173.80 s, where it jumps back to the start (the first pattern sets 134 BPM
again). The song outlasts the production's 173.76 s by more than a
frame (44 ms), so the first notes of the loop are never heard.
"""

from instruments import (KICK, SNARE, CLAP, HAT, OPEN_HAT, CRASH, TOM, BASS, SUB, PAD_MINOR, PAD_MAJOR,
                         STRINGS, LEAD, PLUCK, BELL, STAB_MINOR, IMPACT, RISER, ZAP)
from score_tools import (BAR, BEAT, STEP, OFF, Section, chords, pitch, drums, snare_roll, pump,
                         bass_line, pads, stabs, arp, melody, echo, fade_out, cut, delay,
                         ARPEGGIO, PORTA_UP, TONE_PORTA, VIBRATO, OFFSET,
                         SET_VOLUME, JUMP)
from themes import THEME, ANSWER, MOTIF, BREAKDOWN, CLIMB, COUNTER, third_below

MAIN = chords('Am F C G Am F C E')
SWAY = chords('F G Am Am F G E E')
LOW = chords('Dm Am F G Dm Am Bb E')
HALF = chords('Am F C G')          # two bars a chord


def pair_tempi(bars):
    """133 BPM on the first bar of each pattern, 132 on the second."""
    return [(bar * BAR, 133 if bar % 2 == 0 else 132) for bar in range(bars)]


def riser(sec, row0, rows, ch, start_vol=6, end_vol=44):
    """Looped noise pushed up in pitch by 1xx on every row while its volume grows."""
    sec.put(row0, ch, pitch('C3'), RISER, start_vol, (PORTA_UP, 2))
    for i in range(1, rows):
        vol = start_vol + (end_vol - start_vol) * i // rows if i % 4 == 0 else None
        sec.put(row0 + i, ch, vol=vol, fx=(PORTA_UP, 0))


def opening():
    """Sixteen bars at 134 BPM: the bell tells the tune over slow pads, then the beat gathers."""
    sec = Section(16)
    for i, chord in enumerate(HALF + HALF):
        pads(sec, 2 * i, [chord])
    for row in range(0, 8 * BAR, 8):             # the pads swell through the first eight bars
        sec.put(row, 4, vol=10 + row * 28 // (8 * BAR))
    melody(sec, 0, MOTIF, ch=5, ins=BELL, vol=40)
    echo(sec, 5, 7, 6, 16, 0x50)
    for i, chord in enumerate(HALF):
        sec.put((4 + 2 * i) * BAR, 3, chord.in_range(pitch('E1')), SUB, 36)
    sec.put(4 * BAR - 4, 3, OFF)
    for i, chord in enumerate(HALF):
        arp(sec, 8 + 2 * i, [chord], 'up', bars_per_chord=2, vol_scale=0.45 + 0.15 * i)
        bass_line(sec, 8 + 2 * i, [chord], 'offbeat', vol=30 + 4 * i, bars_per_chord=2)
    for (row, ch), cell in sec.cells.items():      # the arp opens up: later starts are darker
        darkness = 3 - (row // BAR - 8) // 2
        if ch == 5 and cell[1] == PLUCK and darkness > 0:
            cell[3], cell[4] = OFFSET, darkness
    drums(sec, 8, 4, kick=False, clap=False, hats='eighths')
    drums(sec, 12, 4, clap=False, hats='closed', vol=42)
    snare_roll(sec, 14 * BAR, BAR, step=4, start_vol=10, end_vol=28, tail_retrig=False)
    snare_roll(sec, 15 * BAR, BAR, start_vol=28, end_vol=54)
    riser(sec, 14 * BAR, 2 * BAR, 7, end_vol=34)
    return sec.slice([128] * 4, [(0, 134)])


def breath():
    """Six rows of near silence before the flash: everything lets go, one zap falls."""
    sec = Section(0, rows=6)
    sec.put(0, 0, fx=(0xF, 3))                 # speed 3 (the song may have come round the loop)
    sec.put(0, 3, OFF)
    sec.put(0, 4, OFF)
    sec.put(0, 5, fx=cut(1))
    sec.put(0, 7, vol=0, fx=(SET_VOLUME, 0))
    sec.put(0, 6, pitch('C5'), ZAP, 40)
    sec.put(3, 1, pitch('C4'), SNARE, 20, delay(1))
    return sec.slice([6])


def flash():
    """The flash: a hit, then the groove with offbeat bass under the bell."""
    sec = Section(8)
    sec.put(0, 7, pitch('C4'), IMPACT, 64)
    sec.put(0, 1, pitch('C4'), CRASH, 40)
    drums(sec, 0, 8, clap=False, hats='closed')
    for bar in range(1, 8):
        sec.put(bar * BAR + 8, 1, pitch('C4'), CLAP, 36)
        sec.put(bar * BAR + 24, 1, pitch('C4'), CLAP, 36)
    bass_line(sec, 0, HALF, 'offbeat', bars_per_chord=2)
    pads(sec, 0, HALF, bars_per_chord=2, vol=38)
    arp(sec, 0, HALF, 'up', bars_per_chord=2, vol_scale=0.9)
    melody(sec, 0, MOTIF, ch=6, ins=BELL, vol=34)
    echo(sec, 6, 7, 6, 14, 0x40, row0=BAR)
    for i, row in enumerate(range(7 * BAR + 24, 8 * BAR, STEP)):   # a snare pickup into the theme
        sec.put(row, 1, pitch('C4'), SNARE, 30 + 6 * i, delay(1) if i == 3 else None)
    return sec.slice([64] * 4, pair_tempi(8))


def theme_section(lead_vol, echo_vol, crash_ch=7, transpose=0, harmony=False, fill='flam',
                  progression=MAIN, arp_shape='up', hats='sixteenths', bass='roll', pad_vol=40,
                  arp_scale=1.0, pumping=True, counter=None):
    """Eight bars of the theme over the groove. Channel 7 echoes the lead, or carries a
    harmony voice a diatonic third below it, or the strings' counter-line (from the
    third beat, at echo_vol)."""
    sec = Section(8)
    prog = [c.transposed(transpose) for c in progression]
    drums(sec, 0, 8, hats=hats)
    bass_line(sec, 0, prog, bass)
    pads(sec, 0, prog, vol=pad_vol)
    if pumping:
        pump(sec, 0, 8)
    arp(sec, 0, prog, arp_shape, vol_scale=arp_scale)
    melody(sec, 0, THEME, ch=6, ins=LEAD, vol=lead_vol, transpose=transpose)
    for bar in range(8):                             # lean on the first note of every bar
        cell = sec.cells.get((bar * BAR, 6))
        if cell and cell[1] == LEAD:
            sec.put(bar * BAR, 6, vol=min(64, lead_vol + 5))
    if counter:
        melody(sec, BAR // 2, counter, ch=7, ins=STRINGS, vol=echo_vol)
    elif harmony:
        for (row, ch), cell in list(sec.cells.items()):
            if ch == 6 and cell[1] == LEAD:
                chord = progression[row // BAR]
                e_major = chord.root == 4 and not chord.minor
                lower = third_below(cell[0] + 11 - transpose, e_major) + transpose
                sec.put(row, 7, lower, LEAD, echo_vol, (0x8, 0x60))
            elif ch == 6 and cell[0] == 97:
                sec.put(row, 7, OFF)
    else:
        echo(sec, 6, 7, 6, echo_vol, 0x50, row0=BAR if crash_ch == 7 else 0)
    sec.put(0, crash_ch, pitch('C4'), CRASH, 40)
    if fill == 'flam':
        for i, row in enumerate(range(7 * BAR + 16, 8 * BAR, STEP)):
            sec.put(row, 1, pitch('C4'), SNARE, 30 + 3 * i, delay(1) if i % 2 else None)
    elif fill == 'breath':
        snare_roll(sec, 7 * BAR + 8, 16, start_vol=30, end_vol=56, tail_retrig=False)
        for ch in range(8):
            sec.cells.pop((7 * BAR + 28, ch), None)
            sec.cells.pop((7 * BAR + 30, ch), None)
        for ch in (3, 5):
            sec.put(7 * BAR + 24, ch, fx=cut(2))
        for ch in (4, 6, 7):
            sec.put(7 * BAR + 26, ch, OFF)
    return sec


def build_up():
    """The theme arrives: softer lead with echo over closed hats and the offbeat bass."""
    sec = theme_section(lead_vol=44, echo_vol=16, fill='flam', arp_shape='wide', hats='closed',
                        bass='offbeat', pad_vol=30, arp_scale=0.8, pumping=False)
    return sec.slice([64] * 4, pair_tempi(8))


def drop(harmony=False):
    sec = theme_section(lead_vol=56 if not harmony else 50, echo_vol=22 if not harmony else 26,
                        harmony=harmony,
                        fill='breath' if harmony else 'flam',
                        arp_shape='fall' if harmony else 'up')
    return sec.slice([64] * 4, pair_tempi(8))


def climax():
    """The main drop: the theme over the full groove as at the first drop, but hit in
    with an impact, under a wider arp, and with a string counter-line in place of the
    echo."""
    sec = theme_section(lead_vol=56, echo_vol=40, crash_ch=1, arp_shape='wide', counter=COUNTER)
    sec.put(0, 7, pitch('C4'), IMPACT, 60)
    return sec.slice([64] * 4, pair_tempi(8))


def sway():
    """The answer in half time: gliding lead over F G Am Am F G E E. After the theme's
    four-on-the-floor the beat halves (kick on one and the and of three, snare on
    three), chord stabs and a held string replace the pumping pads and the arp, and
    the bass plays long syncopated notes, the later ones starting late in the sample."""
    sec = Section(8)
    drums(sec, 0, 8, kick=False, clap=False, hats='offbeat')
    for bar in range(8):
        base = bar * BAR
        for row in (0, 20) if bar % 4 != 3 else (0, 20, 26):
            sec.put(base + row, 0, pitch('C4'), KICK)
        sec.put(base + 16, 1, pitch('C4'), SNARE, 50)
        sec.put(base + 28, 2, pitch('C4'), HAT, 30)
    bass_line(sec, 0, SWAY, 'halftime')
    for (row, ch), cell in list(sec.cells.items()):
        if ch == 3 and cell[0] and row % BAR in (10, 26):
            cell[3], cell[4] = OFFSET, 0x04
    stabs(sec, 0, SWAY, rows=(0, 6, 12, 20, 26), vol=38)
    for bar, chord in enumerate(SWAY):                # the string holds each chord's third
        third = chord.in_range(pitch('A4')) + chord.tones[1]
        sec.put(bar * BAR, 5, third - 12 if third > pitch('E5') else third, STRINGS, 36)
    melody(sec, 0, ANSWER, ch=6, ins=LEAD, vol=46, slide=0x02)
    echo(sec, 6, 7, 6, 16, 0xA0, row0=BAR)
    sec.put(0, 7, pitch('C4'), CRASH, 40)
    for i, row in enumerate(range(7 * BAR + 16, 8 * BAR, STEP)):
        sec.put(row, 1, pitch('G3') - 2 * i, TOM, 40 + 2 * i)
    return sec.slice([64] * 4, pair_tempi(8))


def accents():
    """Eight bars, one hit each, ever denser, the lead climbing a step a bar."""
    sec = Section(8)
    for bar, chord in enumerate(SWAY):
        base = bar * BAR
        sec.put(base, 7, pitch('C4'), IMPACT, 40 + 2 * bar)
        sec.put(base, 3, chord.in_range(pitch('E1')), SUB, 36)
        kicks = {0: (0,), 1: (0,), 2: (0, 16), 3: (0, 16)}.get(bar, range(0, 32, 8 if bar < 6 else 4))
        for r in kicks:
            sec.put(base + r, 0, pitch('C4'), KICK)
        if bar < 2:
            sec.put(base + 24, 1, pitch('C4'), SNARE, 40)
        elif bar < 4:
            sec.put(base + 8, 1, pitch('C4'), CLAP, 40)
            sec.put(base + 24, 1, pitch('C4'), CLAP, 44)
        elif bar < 6:
            snare_roll(sec, base, BAR, step=4, start_vol=20 + 6 * (bar - 4), end_vol=30 + 6 * (bar - 4),
                       tail_retrig=False)
        else:
            snare_roll(sec, base, BAR, start_vol=26 + 8 * (bar - 6), end_vol=40 + 10 * (bar - 6),
                       tail_retrig=bar == 7)
        if bar < 4:
            for beat in range(4):
                sec.put(base + beat * BEAT + 4, 2, pitch('C4'), OPEN_HAT, 30)
        stabs(sec, bar, [chord], rows=(0,) if bar < 4 else (0, 6, 12, 20, 26), vol=40)
        param = 0x37 if chord.minor else 0x47
        for r in range(0, 32, 4):
            sec.put(base + r, 5, chord.in_range(pitch('A4')), PLUCK, 30 if r else 36, (ARPEGGIO, param))
        if bar == 0:
            sec.put(base, 6, pitch(CLIMB[0]), LEAD, 40)
        else:
            sec.put(base, 6, pitch(CLIMB[bar]), 0, 40 + 2 * bar, (TONE_PORTA, 0x03))
        sec.put(base + 16, 6, fx=(VIBRATO, 0x61))   # Amiga periods: depth 1 is about 16 cents here
    riser(sec, 4 * BAR, 4 * BAR, 2, start_vol=6, end_vol=30)
    # The accent cuts come 1.80, 1.80, 1.80 and 1.84 s apart, twice: these tempi
    # keep every bar within 9 ms of its cut.
    bar_tempi = [134, 133, 133, 131, 133, 133, 133, 131]
    return sec.slice([BAR] * 8, [(bar * BAR, bpm) for bar, bpm in enumerate(bar_tempi)])


def lowland():
    """The breakdown: strings sing over soft pads, the bell turning under them."""
    sec = Section(8)
    sec.put(0, 1, pitch('C4'), CRASH, 34)
    sec.put(0, 0, pitch('C4'), KICK, 50)
    pads(sec, 0, LOW, vol=20)
    melody(sec, 0, BREAKDOWN, ch=6, ins=STRINGS, vol=42)
    echo(sec, 6, 7, 12, 16, 0x30)
    for bar, chord in enumerate(LOW):
        root = chord.in_range(pitch('E1'))
        sec.put(bar * BAR, 3, root, SUB, 34)
        top = chord.in_range(pitch('D5') - 5)
        tones = [top + t for t in chord.tones] + [top + 12]
        for i, r in enumerate(range(0, 32, 4)):
            sec.put(bar * BAR + r, 5, tones[(0, 1, 2, 3, 2, 1, 2, 1)[i]], BELL, 15 if i % 2 else 20)
    for bar, chord in enumerate(LOW[:7]):          # a second, quieter string holds each chord's third
        third = chord.in_range(pitch('G4')) + chord.tones[1]
        sec.put(bar * BAR, 2, third - 12 if third > pitch('D5') else third, STRINGS, 22)
    sec.put(7 * BAR - 4, 2, OFF)
    for bar in (6, 7):
        for beat in range(4):
            sec.put(bar * BAR + beat * BEAT, 0, pitch('C4'), KICK, 30 + 10 * (bar - 6) + 3 * beat)
    drums(sec, 7, 1, kick=False, clap=False, hats='eighths')
    return sec.slice([64] * 4, pair_tempi(8))


def return_build():
    """Back up: the beat returns under the answer, a roll and a riser, then one beat of air."""
    sec = Section(8)
    sec.put(0, 1, pitch('C4'), CRASH, 38)
    drums(sec, 0, 4, clap=False, hats='closed', vol=38)
    drums(sec, 4, 4)
    for bar in range(1, 4):
        sec.put(bar * BAR + 8, 1, pitch('C4'), CLAP, 32)
        sec.put(bar * BAR + 24, 1, pitch('C4'), CLAP, 32)
    bass_line(sec, 0, SWAY[:4], 'offbeat')
    bass_line(sec, 4, SWAY[4:], 'roll')
    pads(sec, 0, SWAY, vol=28)
    arp(sec, 0, SWAY, 'wide', vol_scale=0.8)
    melody(sec, 0, ANSWER[:16], ch=6, ins=LEAD, vol=36, slide=0x02)
    sec.put(4 * BAR, 6, OFF)
    echo(sec, 6, 7, 6, 14, 0x50, row0=BAR, row1=4 * BAR)
    for ch in (1,):
        for (row, c) in list(sec.cells):
            if c == ch and row >= 6 * BAR:
                del sec.cells[(row, c)]
    snare_roll(sec, 6 * BAR, 2 * BAR - 8, start_vol=20, end_vol=58)
    riser(sec, 6 * BAR, 2 * BAR - 8, 7, start_vol=6, end_vol=34)
    for ch in range(8):
        for r in range(8 * BAR - 8, 8 * BAR):
            sec.cells.pop((r, ch), None)
    sec.put(8 * BAR - 8, 7, vol=0, fx=(SET_VOLUME, 0))
    sec.put(8 * BAR - 8, 3, OFF)
    sec.put(8 * BAR - 8, 5, fx=cut(1))
    sec.put(8 * BAR - 8, 4, OFF)
    return sec.slice([64] * 4, pair_tempi(8))


def finale():
    """The theme a tone higher; the last two bars slow and end on one held hit."""
    sec = theme_section(lead_vol=56, echo_vol=30, crash_ch=1, transpose=2, fill=None, harmony=True)
    sec.put(0, 7, pitch('C4'), IMPACT, 60)
    for ch in range(8):
        for r in range(7 * BAR, 8 * BAR):
            sec.cells.pop((r, ch), None)
    sec.put(7 * BAR, 0, pitch('C4'), KICK)
    sec.put(7 * BAR, 3, pitch('F#1'), BASS, 44)
    sec.put(7 * BAR, 4, pitch('F#3'), PAD_MAJOR, 30)
    sec.put(7 * BAR, 6, pitch('C#6'), LEAD, 44)
    sec.put(7 * BAR, 2, pitch('C4'), TOM, 44)
    sec.put(7 * BAR + 4, 2, pitch('A3'), TOM, 48)
    snare_roll(sec, 7 * BAR, 8, start_vol=36, end_vol=56)
    sec.truncate(7 * BAR + 8)
    body = sec.slice([64, 64, 64, 40], pair_tempi(6) + [(6 * BAR, 130)])
    end = Section(0, rows=24)
    end.put(0, 0, pitch('C4'), KICK)
    end.put(0, 1, pitch('C4'), CRASH, 44)
    end.put(0, 7, pitch('C4'), IMPACT, 64)
    end.put(0, 3, pitch('B1'), SUB, 50)
    end.put(0, 4, pitch('B3'), PAD_MINOR, 34)
    end.put(0, 5, pitch('B4'), STAB_MINOR, 40)
    end.put(0, 6, pitch('B5'), STRINGS, 48)
    end.put(0, 2, pitch('F#5'), STRINGS, 30)
    # The chord rings for three rows, then every channel dies away to silence by
    # row 20, so the production closes on a finished sound, not a cut-off one.
    fade_out(end, 3, 17, {0: 50, 1: 44, 2: 30, 3: 50, 4: 34, 5: 40, 6: 48, 7: 64})
    for ch in (2, 3, 4, 6):
        end.put(20, ch, OFF)
    end.put(23, 1, fx=(JUMP, 0))
    return body + end.slice([24], [(0, 132)])


def song():
    """All patterns in playing order (the same pattern object where a passage repeats)."""
    parts = [opening(), breath(), flash(), build_up()]
    parts += [drop(), sway(), accents(), climax(), drop(harmony=True), lowland(),
              return_build(), finale()]
    return [p for part in parts for p in part]
