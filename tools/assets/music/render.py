#!/usr/bin/python3
"""Renders an XM file the way our player mixes it, to judge levels before the player exists.

A model, not the player: it follows our replay's rules for the commands this
module uses (notes, instruments, volume column, key-off, envelopes, fadeout,
0xy 1xx 3xx 4xy 8xx 9xx Axy Bxx Cxx E9x ECx EDx Fxx) and our mixer's gain
structure (volume 0..127, gains volume * panning / 255 on the first output
value, linear interpolation, two voices a channel, 128-frame ramps), in float.
It prints the peak (full scale 32768) and writes a 16-bit WAV for a loudness
meter. Needs Debian's python3-numpy; the generator itself does not.

usage: render.py module.xm out.wav [--seconds N]
"""

import math
import os
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))  # atomic_write
import timing  # noqa: E402
from atomic_write import atomic_output  # noqa: E402

RATE = 44100
RAMP = 128
TRIG, FREQ, VOL, PAN, RESTART = 8, 1, 2, 4, 0x20


def period_table():
    return [int(13.375 * 2.0 ** ((132 - k) * 0.083333336)) for k in range(-16, 140)]


P = period_table()


def amiga_period(n, ft):
    def p(k):
        return P[k + 16]
    if ft < 0 and n != 0:
        return p(n) + int((p(n) - p(n - 1)) * -ft / -128)
    return p(n) + int((p(n) - p(n + 1)) * ft / -128)


class Sample:
    def __init__(self):
        self.data = np.zeros(1, dtype=np.float64)
        self.length = self.loop_start = self.loop_length = 0
        self.mode = 1
        self.volume = self.finetune = self.relative = 0
        self.panning = 0


EMPTY = Sample()


def read_instruments(data, pos, count):
    out = []
    for _ in range(count):
        start = pos
        size, = struct.unpack_from('<I', data, pos)
        nsamples, = struct.unpack_from('<H', data, pos + 27)
        ins = dict(samples=[], vol_env=[], pan_env=[], vol_type=0, pan_type=0, fadeout=0,
                   vib=(0, 0, 0, 0))
        if nsamples:
            env = struct.unpack_from('<48H', data, pos + 129)
            vp, pp, vs, vls, vle, ps, pls, ple, vt, pt, vibt, vibs, vibd, vibr = data[pos + 225:pos + 239]
            fade, = struct.unpack_from('<H', data, pos + 239)
            ins.update(vol_env=[(env[2 * i], env[2 * i + 1]) for i in range(vp)],
                       pan_env=[(env[24 + 2 * i], env[25 + 2 * i]) for i in range(pp)],
                       vol_type=vt if vp >= 2 else 0, pan_type=pt if pp >= 2 else 0,
                       vs=vs, vls=vls, vle=vle, ps=ps, pls=pls, ple=ple, fadeout=2 * fade,
                       vib=(vibt, vibs, vibd, vibr))
        pos = start + size
        heads = []
        for _ in range(nsamples):
            length, ls, ll, vol, ft, typ, pan, rel = struct.unpack_from('<IIIBbBBb', data, pos)
            heads.append((length, ls, ll, vol, ft, typ, pan, rel))
            pos += 40
        for length, ls, ll, vol, ft, typ, pan, rel in heads:
            s = Sample()
            raw = np.frombuffer(data[pos:pos + length], dtype=np.int8).astype(np.int64)
            pos += length
            vals = (np.cumsum(raw) + 128) % 256 - 128
            s.mode = 4 if typ & 2 else (2 if typ & 1 else 1)
            if s.mode == 1 or ll == 0:
                s.mode, ls, ll = 1, 0, length
            s.length, s.loop_start, s.loop_length = length, ls, ll
            guard = 0.0
            if s.mode == 2:
                guard = vals[ls]
            elif s.mode == 4:
                guard = vals[ls + ll - 1]
            s.data = np.concatenate([vals * 256.0, [guard * 256.0]])
            s.volume, s.finetune, s.relative, s.panning = vol, ft, rel, pan
            ins['samples'].append(s)
        out.append(ins)
    return out


class Voice:
    def __init__(self):
        self.sample = None
        self.pos = 0.0          # unfolded position in frames
        self.step = 0.0
        self.volume = 0
        self.panning = 128
        self.gl = self.gr = 0.0       # target gains
        self.cl = self.cr = 0.0       # applied gains
        self.ramp = 0
        self.target = (0, 0)
        self.dl = self.dr = 0.0
        self.start_offset = 0


class Channel:
    def __init__(self, voice):
        self.__dict__.update(dict(note=0, flags=0, voice=voice, period=0, volume=0, panning=128,
                                  vdelta=0, pdelta=0, keyoff=0, ins=255, real=0, note_period=0,
                                  fade=0, porta_target=0, porta_speed=0, porta_up=0,
                                  vslide=0, offset_mem=0, vib_pos=0, vib_speed=0, vib_depth=0,
                                  av_pos=0, av_sweep=0))
        self.env = [dict(tick=0, idx=0, value=0, out=0, inc=0, done=0) for _ in range(2)]


def step_envelope(ch, e, pts, typ, sus, ls, le, flag):
    ch.flags |= flag
    if e['idx'] < len(pts) and e['tick'] == pts[e['idx']][0]:
        if typ & 4 and e['idx'] == le:
            e['idx'] = ls
            e['tick'] = pts[ls][0]
        i = e['idx']
        if i == len(pts) - 1:
            e['out'] = pts[i][1]
            e['done'] = 1
            return
        if typ & 2 and i == sus and not ch.keyoff:
            e['out'] = pts[i][1]
            return
        span = pts[i + 1][0] - pts[i][0]
        e['inc'] = int((pts[i + 1][1] - pts[i][1]) * 65536 / span) if span else 0
        e['value'] = pts[i][1] * 65536
        e['idx'] = i + 1
    elif e['idx'] < len(pts):
        e['value'] += e['inc']
    e['out'] = e['value'] >> 16
    e['tick'] += 1


class Player:
    def __init__(self, data):
        self.mod = timing.read_module(data)
        self.ins = read_instruments(data, self.mod['instrument_offset'], self.mod['instruments'])
        self.voices = [Voice() for _ in range(64)]
        self.partner = {}
        n = self.mod['channels']
        self.ch = [Channel(v) for v in range(n)]
        self.speed, self.bpm = self.mod['speed'], self.mod['bpm']
        self.tick = self.row = self.order = 0
        self.next_row = self.next_order = -1
        self.delay_ticks = 0
        self.solo = None        # channel numbers to hear, or None for all

    def select(self, ch):
        if ch.ins >= len(self.ins):
            return None, EMPTY
        ins = self.ins[ch.ins]
        return ins, (ins['samples'][0] if ins['samples'] else EMPTY)

    def reset(self, ch, s):
        ch.volume, ch.panning = s.volume, s.panning
        ch.env = [dict(tick=0, idx=0, value=0, out=64, inc=0, done=0),
                  dict(tick=0, idx=0, value=0, out=32, inc=0, done=0)]
        ch.keyoff, ch.fade, ch.av_pos, ch.av_sweep, ch.vib_pos = 0, 65536, 0, 0, 0
        ch.flags |= VOL | PAN

    def volume_column(self, ch, b):
        v = b & 15
        if 0x10 <= b <= 0x50:
            ch.volume = b - 0x10
            ch.flags |= VOL
        elif 0xC0 <= b <= 0xCF:
            ch.panning = v * 16
            ch.flags |= PAN

    def envelopes(self, ch, ins):
        if ins is None:
            return
        if ins['vol_type'] & 1 and not ch.env[0]['done']:
            step_envelope(ch, ch.env[0], ins['vol_env'], ins['vol_type'], ins['vs'], ins['vls'], ins['vle'],
                          VOL)
        elif not ins['vol_type'] & 1 and ch.keyoff and self.tick == 0:
            ch.env[0]['out'] = 0
        if ins['pan_type'] & 1 and not ch.env[1]['done']:
            step_envelope(ch, ch.env[1], ins['pan_env'], ins['pan_type'], ins['ps'], ins['pls'], ins['ple'],
                          PAN)
        if ch.keyoff:
            ch.fade = max(0, ch.fade - ins['fadeout'])
            ch.flags |= VOL

    def auto_vibrato(self, ch, ins):
        if ins is not None:
            typ, sweep, depth, rate = ins['vib']
            w = int(math.sin(ch.av_pos * 0.024543688) * 64) if typ == 0 else 0
            d = depth * w
            if sweep:
                d = int(d * ch.av_sweep / sweep)
            ch.pdelta += d >> 6
            ch.av_sweep = min(ch.av_sweep + 1, sweep)
            ch.av_pos = (ch.av_pos + rate) & 255
        ch.flags |= FREQ

    def vibrato(self, ch):
        p = ch.vib_pos
        w = int(abs(math.sin(p * 2 * 0.049087375)) * 256)
        d = ((ch.vib_depth * w) >> 5) & ~3
        ch.pdelta = -d if p >= 0 else d
        ch.flags |= FREQ

    def porta(self, ch):
        s = 4 * ch.porta_speed
        if ch.period < ch.porta_target:
            ch.period = min(ch.period + s, ch.porta_target)
        elif ch.period > ch.porta_target:
            ch.period = max(ch.period - s, ch.porta_target)
        ch.flags |= FREQ

    def process_row(self):
        self.next_row = self.next_order = -1
        pattern = self.mod['patterns'][self.mod['orders'][self.order]]
        for c, ch in enumerate(self.ch):
            note, insn, vol, eff, par = pattern[self.row][c]
            porta = eff in (3, 5)
            if insn and not porta:
                ch.ins = insn - 1
            if note and note != 97 and not porta:
                ch.note = note - 1
            ins, s = self.select(ch)
            saved = (ch.volume, ch.period, ch.panning)
            ch.vdelta, ch.flags = 0, 0
            if note and note != 97:
                ch.real = (note + s.relative - 1) & 255
                ch.note_period = amiga_period(ch.real, s.finetune)
                if not porta:
                    ch.period = ch.note_period
                ch.flags = TRIG
            ch.pdelta = 0
            ch.flags |= FREQ | VOL
            if insn:
                self.reset(ch, s)
            if vol:
                self.volume_column(ch, vol)
            if note == 97 or eff == 0x14:
                ch.keyoff = 1
            self.envelopes(ch, ins)
            x, y = par >> 4, par & 15
            if eff == 3:
                if par:
                    ch.porta_speed = par
                ch.porta_target = ch.note_period
                ch.flags &= ~(TRIG | FREQ)
            elif eff == 1 and par:
                ch.porta_up = par
            elif eff == 4:
                if x:
                    ch.vib_speed = x
                if y:
                    ch.vib_depth = y
                self.vibrato(ch)
            elif eff == 8:
                ch.panning = par
                ch.flags |= PAN
            elif eff == 9:
                if par:
                    ch.offset_mem = par
                off = ch.offset_mem * 256
                if off >= s.loop_start + s.loop_length:
                    ch.flags = (ch.flags & ~TRIG) | RESTART
                else:
                    self.voices[ch.voice].start_offset = off
            elif eff == 0xA and par:
                ch.vslide = par
            elif eff == 0xB:
                self.next_row, self.next_order = 0, (par if par < self.mod['length'] else 0)
            elif eff == 0xC:
                ch.volume = par
                ch.flags |= VOL
            elif eff == 0xE and x == 0xD:
                ch.volume, ch.period, ch.panning = saved
                ch.flags &= ~(FREQ | VOL | PAN | TRIG)
            elif eff == 0xE and x == 0xE:
                self.delay_ticks = self.speed * y
            elif eff == 0xF:
                if par < 32:
                    self.speed = par
                else:
                    self.bpm = par
            self.auto_vibrato(ch, ins)
            self.update_voice(ch, s)

    def process_tick(self):
        pattern = self.mod['patterns'][self.mod['orders'][self.order]]
        for c, ch in enumerate(self.ch):
            note, insn, vol, eff, par = pattern[self.row][c]
            ins, s = self.select(ch)
            ch.vdelta, ch.pdelta, ch.flags = 0, 0, 0
            self.envelopes(ch, ins)
            x, y = par >> 4, par & 15
            if eff == 0 and par:
                n = (0, x, y)[self.tick % 3]
                ch.pdelta = amiga_period(ch.real + n, s.finetune) - amiga_period(ch.real, s.finetune)
                ch.flags |= FREQ
            elif eff == 1:
                ch.period = max(56, ch.period - 4 * ch.porta_up)
                ch.flags |= FREQ
            elif eff == 3:
                self.porta(ch)
            elif eff == 4:
                self.vibrato(ch)
                ch.vib_pos += ch.vib_speed
                if ch.vib_pos > 31:
                    ch.vib_pos -= 64
            elif eff == 0xA:
                vx, vy = ch.vslide >> 4, ch.vslide & 15
                ch.volume = min(64, ch.volume + vx) if vx else max(0, ch.volume - vy)
                ch.flags |= VOL
            elif eff == 0xE and x == 9 and y and self.tick % y == 0:
                ch.flags |= TRIG | FREQ | VOL
            elif eff == 0xE and x == 0xC and self.tick == y:
                ch.volume = 0
                ch.flags |= VOL
            elif eff == 0xE and x == 0xD:
                if self.tick == y:
                    self.reset(ch, s)
                    ch.period = ch.note_period
                    ch.flags |= FREQ
                    if vol:
                        self.volume_column(ch, vol)
                    ch.flags |= TRIG
                else:
                    ch.flags &= ~(FREQ | VOL | PAN | TRIG)
            self.auto_vibrato(ch, ins)
            self.update_voice(ch, s)

    def update_voice(self, ch, s):
        v = self.voices[ch.voice]
        if ch.period + ch.pdelta == 0:
            ch.flags &= ~FREQ
        if ch.flags & TRIG:
            if v.sample is not None:
                pidx = ch.voice + 32 if ch.voice < 32 else ch.voice - 32
                p = self.voices[pidx]
                p.__dict__.update(v.__dict__)
                v.volume, v.gl, v.gr = 0, 0.0, 0.0
                ch.voice, v = pidx, p
            v.sample = s
            if v.start_offset >= s.loop_start + s.loop_length:
                v.start_offset = 0
            v.pos, v.start_offset, v.cl, v.cr, v.ramp = float(v.start_offset), 0, 0.0, 0.0, 0
        if ch.flags & VOL:
            vol = int((ch.vdelta + ch.volume) * ch.env[0]['out'] * ch.fade * 64 * 255 / 2 ** 35)
            v.volume = vol
            v.gl, v.gr = vol * v.panning // 255, (255 - v.panning) * vol // 255
        if ch.flags & PAN:
            pan = ch.panning + ((128 - abs(ch.panning - 128)) // 32) * (ch.env[1]['out'] - 32)
            v.panning = max(0, min(255, pan))
            v.gl, v.gr = v.volume * v.panning // 255, (255 - v.panning) * v.volume // 255
        if ch.flags & FREQ:
            period = ch.period + ch.pdelta
            f = max(100, 14317056 // period) if period > 0 else 100
            v.step = f / RATE
        if ch.flags & RESTART:
            v.pos = 0.0

    def song_tick(self):
        if self.tick:
            self.process_tick()
        else:
            if self.next_order >= 0:
                self.order = self.next_order
            if self.next_row >= 0:
                self.row = self.next_row
            self.process_row()
            if self.next_row == -1:
                self.next_row = self.row + 1
                rows = len(self.mod['patterns'][self.mod['orders'][self.order]])
                if self.next_row >= rows:
                    self.next_order = self.order + 1
                    if self.next_order >= self.mod['length']:
                        self.next_order = self.mod['restart']
                    self.next_row = 0
        self.tick += 1
        if self.tick >= self.speed + self.delay_ticks:
            self.tick, self.delay_ticks = 0, 0

    def mix(self, n, out_l, out_r):
        idx = np.arange(n, dtype=np.float64)
        for number, v in enumerate(self.voices):
            if self.solo is not None and number % 32 not in self.solo:
                continue
            s = v.sample
            if s is None:
                continue
            virt = v.pos + v.step * idx
            v.pos += v.step * n
            if s.mode == 1:
                alive = virt < s.length
                if not alive[-1]:
                    v.sample = None
                pos = np.where(alive, virt, 0.0)
            elif s.mode == 2:
                over = virt >= s.loop_start + s.loop_length
                pos = np.where(over, s.loop_start + np.mod(virt - s.loop_start, s.loop_length), virt)
                alive = None
            else:
                r = np.mod(virt - s.loop_start, 2 * s.loop_length)
                folded = np.where(r < s.loop_length, s.loop_start + r, s.loop_start + 2 * s.loop_length - r - 1e-9)
                pos = np.where(virt >= s.loop_start, folded, virt)
                alive = None
            if s.length == 0:
                v.sample = None
                continue
            if (v.ramp and (v.gl, v.gr) != v.target) or (v.ramp == 0 and (v.gl != v.cl or v.gr != v.cr)):
                v.ramp, v.target = RAMP, (v.gl, v.gr)
                v.dl, v.dr = (v.gl - v.cl) / RAMP, (v.gr - v.cr) / RAMP
            if v.ramp:
                k = np.minimum(idx + 1, v.ramp)
                gl, gr = v.cl + v.dl * k, v.cr + v.dr * k
                used = min(n, v.ramp)
                v.cl, v.cr = v.cl + v.dl * used, v.cr + v.dr * used
                v.ramp -= used
                if v.ramp == 0:
                    v.cl, v.cr = v.gl, v.gr
            else:
                if v.gl == 0 and v.gr == 0:
                    continue
                gl, gr = v.gl, v.gr
            i = pos.astype(np.int64)
            frac = pos - i
            smp = s.data[i] + frac * (s.data[np.minimum(i + 1, len(s.data) - 1)] - s.data[i])
            if alive is not None:
                smp = smp * alive
            out_l += smp * gl / 255.0
            out_r += smp * gr / 255.0

    def render(self, seconds):
        total = int(seconds * RATE)
        left, right = np.zeros(total), np.zeros(total)
        done = 0
        while done < total:
            self.song_tick()
            n = min(timing.frames_per_tick(self.bpm), total - done)
            self.mix(n, left[done:done + n], right[done:done + n])
            done += n
        return left, right


def main():
    if len(sys.argv) < 3 or sys.argv[1] in ('-h', '--help'):
        print(__doc__)
        return 0 if len(sys.argv) > 1 else 1
    try:
        seconds = float(sys.argv[sys.argv.index('--seconds') + 1]) if '--seconds' in sys.argv else 173.76
        with open(sys.argv[1], 'rb') as f:
            data = f.read()
        left, right = Player(data).render(seconds)
    except (OSError, ValueError, IndexError, struct.error) as err:
        print('render: %s' % err, file=sys.stderr)
        return 1
    peak = max(np.abs(left).max(), np.abs(right).max())
    print('peak %.0f of 32768 (%.2f dBFS)' % (peak, 20 * math.log10(max(peak, 1.0) / 32768.0)))
    pcm = np.clip(np.round(np.stack([left, right], axis=1)), -32768, 32767).astype('<i2')
    out = os.path.abspath(sys.argv[2])
    with atomic_output(out) as f:
        f.write(b'RIFF' + struct.pack('<I', 36 + pcm.nbytes) + b'WAVEfmt ')
        f.write(struct.pack('<IHHIIHH', 16, 1, 2, RATE, RATE * 4, 4, 16))
        f.write(b'data' + struct.pack('<I', pcm.nbytes) + pcm.tobytes())
    return 0


if __name__ == '__main__':
    sys.exit(main())
