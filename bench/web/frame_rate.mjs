// The page's frame rate in headless chromium (WebGL 2 on swiftshader): the whole
// production (or a range) played by the page with ?nosound&stats, at one page size,
// and the frames the page drew per second of production time, over the run and in
// its slowest ten seconds, with the main thread's time in each step. Run it under
// `taskset -c A,B` for the target machine class (chromium and its rasteriser threads
// inherit the cores).
// Usage: node frame_rate.mjs PAGE_DIR [--size WxH] [--from S] [--to S]
import {serve, launch} from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const pageDir = args[0];
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at > 0 ? args[at + 1] : fallback;
};
const [width, height] = option('--size', '640x480').split('x').map(Number);
const from = Number(option('--from', '0'));
const to = Number(option('--to', '173.76'));

const site = await serve(pageDir);
const browser = await launch();
const page = await browser.newPage({viewport: {width, height}});
await page.goto(`${site.url}?windowed&nosound&stats${from > 0 ? `&start=${from}` : ''}`);
await page.waitForFunction(() => window.isoline.phase === 'playing', null, {timeout: 60000});
await page.waitForFunction((end) => window.isoline.phase !== 'playing' || window.isoline.time >= end, to,
                           {timeout: 0, polling: 1000});
const {stats, buffer} = await page.evaluate(() => ({
  stats: window.isoline.stats,
  buffer: `${document.getElementById('picture').width}x${document.getElementById('picture').height}`,
}));
await browser.close();
site.server.close();

const frames = stats.filter((s) => s.time < to);
const seconds = frames[frames.length - 1].time - frames[0].time;
const sorted = (values) => [...values].sort((a, b) => a - b);
const at = (values, share) => values[Math.min(values.length - 1, Math.floor(share * values.length))];
const steps = sorted(frames.map((s) => s.stepMs));
// Frames per ten seconds of production time: the slowest window.
const windows = new Map();
for (const s of frames) windows.set(Math.floor(s.time / 10), (windows.get(Math.floor(s.time / 10)) || 0) + 1);
const whole = [...windows.entries()].filter(([w]) => w * 10 >= from && w * 10 + 10 <= to);
const [slowest, slowestCount] = whole.sort((a, b) => a[1] - b[1])[0] || [0, 0];
console.log(`page ${width}x${height} (drawing buffer ${buffer}), ${from}-${to} s: ${frames.length} frames in ` +
            `${seconds.toFixed(1)} s, ${(frames.length / seconds).toFixed(1)} frames/s; slowest ten seconds ` +
            `${slowest * 10}-${slowest * 10 + 10} s at ${(slowestCount / 10).toFixed(1)} frames/s; main thread per ` +
            `step median ${at(steps, 0.5).toFixed(2)} ms, p99 ${at(steps, 0.99).toFixed(2)} ms`);
