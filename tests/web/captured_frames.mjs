// Frames of the production at chosen times, from the page in capture mode and
// from the native isoline-capture, as RGBA pixel arrays ({width, height, pixels}).
import {execFile} from 'node:child_process';
import {promisify} from 'node:util';
import path from 'node:path';
import {readPng} from './png.mjs';

const run = promisify(execFile);

// Opens the page with ?capture and waits for its start-up.
export async function openCapture(context, url) {
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  await page.goto(`${url}?capture`);
  try {
    await page.waitForFunction(() => window.isoline?.ready, null, {timeout: 60000});
    await page.evaluate(() => window.isoline.ready);
  } catch (error) {
    const state = await page.evaluate(() => window.isoline && {phase: window.isoline.phase, error: window.isoline.error});
    throw new Error(`the page did not start in capture mode (${JSON.stringify(state)}; ${failures.join('; ')}): ` +
                    error.message);
  }
  return page;
}

// The page's frame at `seconds`, every frame before it stepped at `fps`. The bytes
// cross as base64: a string is what the page hands back fastest.
export async function pageFrame(page, seconds, fps) {
  const base64 = await page.evaluate(async ([s, f]) => {
    const pixels = await window.isoline.captureFrame(s, f);
    let text = '';
    for (let at = 0; at < pixels.length; at += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
    return btoa(text);
  }, [seconds, fps]);
  const pixels = new Uint8Array(Buffer.from(base64, 'base64'));
  if (pixels.length !== 640 * 480 * 4) throw new Error(`captureFrame(${seconds}) gave ${pixels.length} bytes, not 640*480*4`);
  return {width: 640, height: 480, pixels};
}

// Seconds as the capture's --from and --to take them: whole hundredths.
export function hundredths(seconds) {
  return (Math.round(seconds * 100) / 100).toFixed(2);
}

// The production's end, the latest --to.
const end = 173.76;

// Frame 0 of `isoline-capture --renderer R --fps F --from S --to S+1/F --frames DIR`.
export async function nativeFrame(capture, renderer, seconds, fps, folder) {
  const dir = path.join(folder, `${hundredths(seconds)}-${renderer}`);
  await run(capture, ['--renderer', renderer, '--fps', String(fps), '--from', hundredths(seconds),
                      '--to', hundredths(Math.min(seconds + 1 / fps, end)), '--frames', dir, '--overwrite']);
  return readPng(path.join(dir, 'frame-000000.png'));
}

// Runs `work` on each item, `width` at a time; the results in the items' order.
export async function inParallel(items, width, work) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const k = next++;
      results[k] = await work(items[k]);
    }
  };
  await Promise.all(Array.from({length: Math.min(width, items.length)}, worker));
  return results;
}
