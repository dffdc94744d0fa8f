"""The module's 26 instruments: 20 with one synthesised sample, 6 that only carry text.

Envelope ticks are song ticks (about 18.8 ms at the tempi used); volume values
0..64, panning values centred on 32. Instrument numbers are 1-based as in the
pattern cells.
"""

import synth
from xm_writer import Instrument

KICK, SNARE, CLAP, HAT, OPEN_HAT, CRASH, TOM = 1, 2, 3, 4, 5, 6, 7
BASS, SUB, PAD_MINOR, PAD_MAJOR, STRINGS, LEAD, PLUCK = 8, 9, 10, 11, 12, 13, 14
BELL, STAB_MINOR, IMPACT, RISER, ZAP, STAB_MAJOR = 15, 16, 17, 18, 19, 20

# Voicings baked into the chord samples, in semitones above the played root.
MINOR_VOICING = (0, 7, 12, 15)
MAJOR_VOICING = (0, 7, 12, 16)

PAD_ENVELOPE = [(0, 0), (5, 64), (40, 54), (60, 0)]       # attack, settle, held at point 2
STRINGS_PANNING = [(0, 32), (48, 50), (144, 14), (192, 32)]  # one slow sweep, looped


def build():
    stab_minor = synth.stab(MINOR_VOICING, 0x57AB)
    stab_major = synth.stab(MAJOR_VOICING, 0x57AC)
    return [
        Instrument('kick', synth.kick(), volume=50),
        Instrument('snare', synth.snare(), volume=56),
        Instrument('clap', synth.clap(), volume=60, panning=120),
        Instrument('closed hat', synth.hat(0.07, 0.022, 0x4A71), volume=40, panning=172),
        Instrument('open hat', synth.hat(0.26, 0.09, 0x4A72), volume=40, panning=172),
        Instrument('crash', synth.crash(), volume=34, panning=110, fadeout=90,
                   volume_envelope=[(0, 64), (10, 40), (60, 18), (140, 0)]),
        Instrument('tom', synth.tom(), volume=52, panning=140),
        Instrument('pluck bass', synth.pluck_bass(), volume=46,
                   volume_envelope=[(0, 64), (4, 56), (24, 40), (90, 24)]),
        Instrument('sub bass', synth.sub_bass(), volume=50, fadeout=600,
                   volume_envelope=[(0, 0), (3, 64), (8, 64)], volume_sustain=2),
        Instrument('pad minor', synth.pad_chord(MINOR_VOICING, 0x9AD1), volume=34, fadeout=300,
                   volume_envelope=PAD_ENVELOPE, volume_sustain=2),
        Instrument('pad major', synth.pad_chord(MAJOR_VOICING, 0x9AD2), volume=34, fadeout=300,
                   volume_envelope=PAD_ENVELOPE, volume_sustain=2),
        Instrument('strings', synth.strings(), volume=40, fadeout=220,
                   volume_envelope=[(0, 0), (12, 64), (30, 52), (80, 0)], volume_sustain=2,
                   panning_envelope=STRINGS_PANNING, panning_loop=(0, 3),
                   vibrato=(0, 24, 3, 10)),
        Instrument('lead', synth.lead(), volume=40, fadeout=500,
                   volume_envelope=[(0, 64), (6, 52), (20, 46)], volume_sustain=2,
                   vibrato=(0, 40, 4, 12)),
        Instrument('pluck', synth.pluck(), volume=36, panning=108,
                   volume_envelope=[(0, 64), (6, 34), (18, 12), (40, 0)]),
        Instrument('bell', synth.bell(), volume=40, panning=160),
        Instrument('stab minor', stab_minor, volume=44),
        Instrument('impact', synth.impact(), volume=58),
        Instrument('riser', synth.riser_noise(), volume=30),
        Instrument('zap', synth.zap(), volume=32, panning=90),
        Instrument('stab major', stab_major, volume=44),
        Instrument('isoline 2027'),
        Instrument('14-16 may 2027'),
        Instrument('the old grain silo'),
        Instrument('harbour quay 7'),
        Instrument('saltmere'),
        Instrument('see you there!'),
    ]
