// The browser build's costs: the WebAssembly sizes, the CPU the worklet's
// calls take per second of sound (run here in node, the same engine and module as
// in chromium's worklet, against the native xm2wav in the same run), and the page's
// start-up time in headless chromium, where the worklet's CPU is measured too
// (from chromium's own trace of each render call).
// Usage: node web_bench.mjs PAGE_DIR XM2WAV MODULE
import {readFileSync, statSync, mkdtempSync, rmSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {performance} from 'node:perf_hooks';
import {gzipSync} from 'node:zlib';
import {serve, launch} from '../../tests/web/harness.mjs';

const [pageDir, xm2wav, module] = process.argv.slice(2);
const rate = 44100;
const seconds = 173.76;
const quantum = 128;

const wasmPath = path.join(pageDir, 'isoline-music.wasm');
const wasmBytes = statSync(wasmPath).size;
const moduleBytes = statSync(module).size;
console.log(`isoline-music.wasm: ${wasmBytes} bytes (${moduleBytes} of them the embedded module, ` +
            `${wasmBytes - moduleBytes} code and tables)`);
for (const name of ['isoline.wasm', 'isoline.js']) {
  const bytes = readFileSync(path.join(pageDir, name));
  console.log(`${name}: ${bytes.length} bytes, ${gzipSync(bytes, {level: 9}).length} gzipped`);
}

// The worklet's calls, as music-worklet.js makes them, on a fresh instance.
function workletCpu() {
  const instance = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(wasmPath)),
                                            {env: {emscripten_notify_memory_growth() {}}});
  const player = instance.exports;
  player._initialize();
  const begin = performance.now();
  player.webMusicStart(0);
  const started = performance.now();
  const quanta = Math.floor(seconds * rate / quantum);
  let worst = 0;
  for (let k = 0; k < quanta; ++k) {
    const t = performance.now();
    player.webMusicRender(quantum);
    worst = Math.max(worst, performance.now() - t);
  }
  return {start: started - begin, perSecond: (performance.now() - started) / seconds, worst};
}

function nativeCpu() {
  const scratch = mkdtempSync(path.join(tmpdir(), 'isoline-bench-'));
  try {
    const begin = performance.now();
    execFileSync(xm2wav, [module, path.join(scratch, 'out.wav'), '--seconds', String(seconds)]);
    return (performance.now() - begin) / seconds;
  } finally {
    rmSync(scratch, {recursive: true, force: true});
  }
}

const runs = [1, 2, 3].map(() => ({worklet: workletCpu(), native: nativeCpu()}));
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const perSecond = median(runs.map((r) => r.worklet.perSecond));
const native = median(runs.map((r) => r.native));
console.log(`worklet CPU: ${perSecond.toFixed(3)} ms per second of sound (${(perSecond / 10).toFixed(3)} % of a core), ` +
            `worst quantum ${median(runs.map((r) => r.worklet.worst)).toFixed(3)} ms of ${(quantum / rate * 1000).toFixed(2)}; ` +
            `start with the 2 s premix ${median(runs.map((r) => r.worklet.start)).toFixed(1)} ms`);
console.log(`native xm2wav: ${native.toFixed(3)} ms per second of sound (file written included); ` +
            `worklet / native ${(perSecond / native).toFixed(2)}`);

// Start-up in chromium: from the navigation to the song's first frame in the
// worklet and to the picture's first frame, and from the answer's click (No: a
// window) to each, median of five fresh page loads.
const site = await serve(pageDir);
const browser = await launch();
const loads = [];
for (let k = 0; k < 5; ++k) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('#no');
  await page.evaluate(() => {
    window.clickedAt = performance.now();
    // The first animation frame after the page's first drawn frame: when it was shown.
    const watch = () => {
      if (window.isoline.frames > 0) window.pictureAt = performance.now();
      else requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await page.click('#no');
  await page.waitForFunction(() => window.isolineSound !== null && window.pictureAt !== undefined);
  loads.push(await page.evaluate(() => {
    const {context, startTime} = window.isolineSound;
    // The context's clock against the page's: when the first frame was rendered.
    const firstFrameAt = performance.now() - (context.currentTime - startTime) * 1000;
    return {fromNavigation: firstFrameAt, fromClick: firstFrameAt - window.clickedAt,
            pictureFromNavigation: window.pictureAt, pictureFromClick: window.pictureAt - window.clickedAt};
  }));
  await context.close();
}

// The worklet in chromium: the thread CPU time of each of its render calls over
// 5 s of playing, from chromium's trace.
{
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.click('#no');
  await page.waitForFunction(() => window.isolineSound !== null);
  await browser.startTracing(page, {categories: ['disabled-by-default-webaudio.audionode']});
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const trace = JSON.parse((await browser.stopTracing()).toString());
  await context.close();
  const calls = trace.traceEvents.filter((e) => e.name === 'AudioWorkletHandler::Process' && e.ph === 'X');
  const cpu = calls.reduce((sum, e) => sum + (e.tdur ?? e.dur), 0) / 1000;
  const sound = calls.length * quantum / rate;
  const worst = Math.max(...calls.map((e) => e.tdur ?? e.dur)) / 1000;
  console.log(`worklet CPU in chromium: ${(cpu / sound).toFixed(3)} ms per second of sound over ${sound.toFixed(1)} s ` +
              `(${calls.length} render calls, worst ${worst.toFixed(3)} ms)`);
}
await browser.close();
site.server.close();
console.log(`page start-up: ${median(loads.map((l) => l.fromNavigation)).toFixed(0)} ms from navigation, ` +
            `${median(loads.map((l) => l.fromClick)).toFixed(0)} ms from the click, to the song's first frame; ` +
            `${median(loads.map((l) => l.pictureFromNavigation)).toFixed(0)} ms and ` +
            `${median(loads.map((l) => l.pictureFromClick)).toFixed(0)} ms to the picture's first frame ` +
            `(median of ${loads.length})`);
