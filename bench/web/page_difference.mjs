// The page's frames against the native build's over the whole production, as
// bench/render/backend_difference does for the two native backends: every frame
// at 5 frames a second from the page in capture mode (headless chromium, WebGL 2
// on swiftshader) and from isoline-capture --renderer gles3 and gl11 (Mesa); per
// pinned frame and over the run, the mean and largest channel difference and the
// share of pixels off by more than 8. The worst frames of each kind are kept in
// OUT (the page's, the native one and the difference times 8).
// Usage: node page_difference.mjs ISOLINE_CAPTURE PAGE_DIR OUT [--to SECONDS]
import {execFile} from 'node:child_process';
import {promisify} from 'node:util';
import {mkdirSync, readFileSync} from 'node:fs';
import path from 'node:path';

const usage = 'usage: node page_difference.mjs ISOLINE_CAPTURE PAGE_DIR OUT [--to SECONDS]';
const args = process.argv.slice(2);
if (args.includes('--help')) {
  console.log(usage);
  process.exit(0);
}
if (!(args.length === 3 || (args.length === 5 && args[3] === '--to' && Number(args[4]) > 0))) {
  console.error(usage);
  process.exit(1);
}
const [capture, pageDir, out] = args;
const to = args.length === 5 ? args[4] : '173.76';
const fps = 5;

const {serve, launch} = await import('../../tests/web/harness.mjs');
const {openCapture, pageFrame} = await import('../../tests/web/captured_frames.mjs');
const {compareFrames, differenceImage} = await import('../../tests/web/frame_difference.mjs');
const {readPng, writePng} = await import('../../tests/web/png.mjs');

// name, frame at 5 frames a second, what it shows: the frames tests/frames pins.
const pinned = readFileSync(new URL('../../tests/frames/pinned_frames.inc', import.meta.url), 'utf8')
  .split('\n').map((line) => line.match(/^\{"([^"]+)", (\d+), "([^"]*)"\}/)).filter(Boolean)
  .map(([, name, frame, shows]) => ({name, frame: Number(frame), shows}));

mkdirSync(out, {recursive: true});
const renderers = ['gles3', 'gl11'];
const natives = Promise.all(renderers.map((r) => promisify(execFile)(
  capture, ['--renderer', r, '--frames', path.join(out, r), '--fps', String(fps), '--to', to, '--overwrite'],
  {maxBuffer: 1 << 26})));
const framePath = (r, n) => path.join(out, r, `frame-${String(n).padStart(6, '0')}.png`);

const site = await serve(pageDir);
const browser = await launch();
const stats = {gles3: [], gl11: []};
try {
  const page = await openCapture(await browser.newContext(), site.url);
  await natives;
  const frames = Math.round(Number(to) * fps);
  for (let n = 0; n < frames; ++n) {
    // Frame n's time, as the capture computes it: n * 100 / fps hundredths.
    const web = await pageFrame(page, Math.floor(n * 100 / fps) / 100, fps);
    for (const r of renderers) {
      const native = await readPng(framePath(r, n));
      stats[r].push({n, d: compareFrames(web, native)});
    }
    if (n % 100 === 0) process.stderr.write(`page_difference: frame ${n}/${frames}\n`);
  }
} finally {
  await browser.close();
  site.server.close();
}

const cells = (d) => `${d.mean.toFixed(4).padStart(8)} ${String(d.largest).padStart(4)} ${(d.shareOff * 100).toFixed(4).padStart(9)}`;
console.log(`${'frame'.padEnd(24)} ${'n'.padStart(5)}  ${'gles3: mean  max   off>8 %'}   ${'gl11: mean  max   off>8 %'}  shows`);
for (const p of pinned) {
  const [a, b] = renderers.map((r) => stats[r].find((s) => s.n === p.frame));
  if (a && b) console.log(`${p.name.padEnd(24)} ${String(p.frame).padStart(5)}  ${cells(a.d)}   ${cells(b.d)}  ${p.shows}`);
}
for (const r of renderers) {
  const run = stats[r];
  const worst = (key) => run.reduce((w, s) => (s.d[key] > w.d[key] ? s : w), run[0]);
  const mean = run.reduce((sum, s) => sum + s.d.mean, 0) / run.length;
  const share = run.reduce((sum, s) => sum + s.d.shareOff, 0) / run.length;
  const [wl, wm, ws] = [worst('largest'), worst('mean'), worst('shareOff')];
  console.log(`\nagainst ${r}, ${run.length} frames: mean ${mean.toFixed(4)}, largest ${wl.d.largest} (frame ${wl.n}), ` +
              `off>8 ${(share * 100).toFixed(4)} % on average; worst mean ${wm.d.mean.toFixed(4)} (frame ${wm.n}), ` +
              `worst off>8 ${(ws.d.shareOff * 100).toFixed(4)} % (frame ${ws.n})`);
}
// The worst frames again, for the pictures: a frame's pixels are not kept (869 of them
// would take 1 GB), and a fresh load draws the same frames.
const site2 = await serve(pageDir);
const browser2 = await launch();
try {
  const page = await openCapture(await browser2.newContext(), site2.url);
  const kept = [];
  for (const r of renderers) {
    for (const key of ['largest', 'mean', 'shareOff']) {
      const w = stats[r].reduce((m, s) => (s.d[key] > m.d[key] ? s : m), stats[r][0]);
      kept.push({r, key, n: w.n});
    }
  }
  kept.sort((a, b) => a.n - b.n);
  let last = null;
  for (const k of kept) {
    const web = k.n === last?.n ? last.web : await pageFrame(page, Math.floor(k.n * 100 / fps) / 100, fps);
    last = {n: k.n, web};
    const native = await readPng(framePath(k.r, k.n));
    const label = `worst-${k.key}-${k.r}-${k.n}`;
    await writePng(path.join(out, `${label}-web.png`), web);
    await writePng(path.join(out, `${label}-difference.png`), differenceImage(web, native));
  }
  console.log(`\nthe worst frames are in ${out} (worst-KIND-RENDERER-N-web.png and -difference.png; the native ` +
              `frames in ${out}/RENDERER/)`);
} finally {
  await browser2.close();
  site2.server.close();
}
