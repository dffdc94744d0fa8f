// The production's page playing with sound, a tap between its music and the
// speakers (tap-worklet.js, as the sound tests use it), and what the tap heard
// held against xm2wav's render where the page's soundTime() says the music is.
import {createHash} from 'node:crypto';
import {installTap} from './harness.mjs';

// Opens `url` with the tap in place; resolves once the page plays. The tap's
// batches collect in window.tapped, its audio context is window.tapContext.
export async function openWithTap(context, url) {
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  await installTap(page);
  await page.goto(url);
  await page.waitForFunction(() => ['playing', 'failed', 'ended'].includes(window.isoline?.phase), null,
                             {timeout: 60000});
  const state = await page.evaluate(() => ({phase: window.isoline.phase, error: window.isoline.error}));
  if (state.phase !== 'playing') throw new Error(`the page does not play: ${JSON.stringify(state)} ${failures.join('; ')}`);
  return page;
}

// After `skip` more frames are drawn, the time of the next frame drawn and the
// sound's time read just after it; and how far apart the last frames were.
export async function pictureAndSound(page, skip = 0) {
  return page.evaluate((n) => new Promise((resolve) => {
    const first = window.isoline.frames;
    const begin = performance.now();
    const look = () => {
      const drawn = window.isoline.frames - first;
      if (drawn <= n) {
        requestAnimationFrame(look);
        return;
      }
      resolve({picture: window.isoline.time, sound: window.isoline.soundTime(),
               frameSeconds: (performance.now() - begin) / 1000 / drawn});
    };
    requestAnimationFrame(look);
  }), skip);
}

// What the tap heard of the music's first `frames` frames against xm2wav's render
// `wav` (16-bit little-endian, left first): the SHA-256 of both over the frames
// heard, the context frame of every skip of the context's clock, and the offset
// (in frames) of where the heard sound matches the render from where soundTime()
// puts the music's start; found within 0.1 s either way. soundTime() is what the
// speakers play, the output's latency after the frame the context renders (which
// the tap sees), so the start is where it says less that latency.
export async function heardAgainst(page, wav, frames) {
  const {estimate, latency, batches} = await page.evaluate(() => ({
    estimate: Math.round((window.tapContext.currentTime - (window.tapContext.outputLatency || 0) -
                          window.isoline.soundTime()) * 44100),
    latency: window.tapContext.outputLatency || 0,
    batches: window.tapped.map((b) => ({
      frame: b.frame,
      base64: btoa(Array.from(new Uint8Array(b.samples.buffer), (c) => String.fromCharCode(c)).join('')),
    })),
  }));
  const heardBatches = batches.map((b) => ({frame: b.frame, samples: Buffer.from(b.base64, 'base64')}));
  const sampleAt = (frame) => {
    for (const b of heardBatches) {
      if (frame >= b.frame && frame < b.frame + b.samples.length / 4) return b.samples.readUInt32LE((frame - b.frame) * 4);
    }
    return undefined;
  };
  // The loudest 2048 frames of the render's first two seconds pin the offset.
  const window = 2048;
  let loudest = 0, loudestEnergy = -1;
  for (let at = 0; at + window <= Math.min(frames, 2 * 44100); at += window) {
    let energy = 0;
    for (let k = 0; k < window * 2; ++k) energy += Math.abs(wav.readInt16LE((at * 2 + k) * 2));
    if (energy > loudestEnergy) [loudest, loudestEnergy] = [at, energy];
  }
  let offset = null;
  for (let e = 0; e <= 4410 && offset === null; ++e) {
    for (const candidate of e === 0 ? [0] : [e, -e]) {
      let k = 0;
      while (k < window && sampleAt(estimate + candidate + loudest + k) === wav.readUInt32LE((loudest + k) * 4)) ++k;
      if (k === window) {
        offset = candidate;
        break;
      }
    }
  }
  if (offset === null) return {offset: Infinity, latency, heard: 'nowhere', rendered: 'the render', frames: 0, skips: []};
  const startFrame = estimate + offset;
  const heard = createHash('sha256');
  const rendered = createHash('sha256');
  let count = 0;
  const skips = [];
  let expected = null;
  for (const batch of heardBatches) {
    if (expected !== null && batch.frame !== expected) skips.push(expected);
    expected = batch.frame + batch.samples.length / 4;
    const first = Math.max(batch.frame, startFrame);
    const last = Math.min(expected, startFrame + frames);
    if (last <= first) continue;
    heard.update(batch.samples.subarray((first - batch.frame) * 4, (last - batch.frame) * 4));
    rendered.update(wav.subarray((first - startFrame) * 4, (last - startFrame) * 4));
    count += last - first;
  }
  return {offset, latency, heard: heard.digest('hex'), rendered: rendered.digest('hex'), frames: count, skips};
}
