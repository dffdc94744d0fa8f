// The production's page in headless chromium (WebGL 2 on swiftshader), played
// whole with ?windowed&nosound&stats:
// - the main thread's own time per frame outside the WebGL calls (median, p90,
//   p99), from the DevTools protocol's sampling profiler, beside the page's own
//   ?stats step time (WebGL calls included), against the goal of a 2 ms median;
// - frames per second with the browser's whole process tree on two pinned cores
//   (the target class; ISOLINE_BENCH_CORES=A,B or the last two) and on all cores;
// - the page's files and their sizes, and the start-up time to the first frame.
// Usage: node page_bench.mjs PAGE_DIR [--seconds S]   (S: play only the first S s)
import {readdirSync, statSync, writeFileSync, mkdtempSync, rmSync, chmodSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {createRequire} from 'node:module';
import {countWaitsInPage, framesOfProfile, percentile, timeFramesInPage} from './main_thread_profile.mjs';

const usage = 'usage: node page_bench.mjs PAGE_DIR [--seconds S]';
const args = process.argv.slice(2);
if (args.includes('--help')) {
  console.log(usage);
  process.exit(0);
}
const [pageDir] = args;
const secondsAt = args.indexOf('--seconds');
const seconds = secondsAt > 0 ? Number(args[secondsAt + 1]) : 173.76;
if (!pageDir || !(seconds > 0) || args.length !== (secondsAt > 0 ? 3 : 1)) {
  console.error(usage);
  process.exit(1);
}
// The web tests' harness and their playwright-core (tests/web/node_modules).
const {serve, chromiumPath} = await import('../../tests/web/harness.mjs');
const {chromium} = createRequire(new URL('../../tests/web/package.json', import.meta.url))('playwright-core');
const goalMs = 2;
const profileIntervalUs = 100;

// The last two cores this process may use, as bench/run picks them.
const cores = process.env.ISOLINE_BENCH_CORES ?? execFileSync('python3', ['-c',
  'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[-2:])))'], {encoding: 'utf8'}).trim();

// The whole browser (its GPU process and swiftshader's threads with it) on `cores`:
// a wrapper that starts chromium under taskset, so every process it starts inherits it.
function pinnedChromium(scratch) {
  const wrapper = path.join(scratch, 'chromium-pinned');
  writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${chromiumPath()} "$@"\n`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

function launchOn(executablePath) {
  return chromium.launch({executablePath, headless: true,
                          args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']});
}

// One load of the page with `query`; resolves with the page once it plays. An init
// script notes when the first frame was drawn (at the next animation frame after it),
// another times every frame's step (main_thread_profile.mjs); with `waits` the WebGL
// calls that may wait for the GPU process are counted.
async function open(browser, url, query, waits = false) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  const page = await context.newPage();
  await page.addInitScript(timeFramesInPage);
  if (waits) await page.addInitScript(countWaitsInPage);
  await page.addInitScript(() => {
    const look = () => {
      if (window.isoline?.frames >= 1) window.firstFrameAt = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(`${url}?${query}`);
  await page.waitForFunction(() => window.firstFrameAt !== undefined || window.isoline?.phase === 'failed', null,
                             {timeout: 120000});
  const failed = await page.evaluate(() => window.isoline.phase === 'failed' && window.isoline.error);
  if (failed) throw new Error(`the page failed: ${failed}`);
  return {context, page};
}

// Plays `seconds` of the production; with `profile`, under the sampling profiler,
// with `waits`, counting the calls that wait.
async function play(browser, url, {profile, waits = false}) {
  const {context, page} = await open(browser, url, 'windowed&nosound&stats', waits);
  let cdp = null;
  if (profile) {
    cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval: profileIntervalUs});
    await cdp.send('Profiler.start');
  }
  const marker = profile ? await page.evaluate(() => window.benchMarker(30)) : null;
  const begin = await page.evaluate(() => ({frames: window.isoline.frames, time: window.isoline.time}));
  await page.waitForFunction((s) => window.isoline.time >= s || window.isoline.phase === 'ended', seconds,
                             {timeout: (seconds + 120) * 1000, polling: 500});
  const recorded = profile ? (await cdp.send('Profiler.stop')).profile : null;
  const result = await page.evaluate(() => ({
    frames: window.isoline.frames, time: window.isoline.time,
    steps: window.isoline.stats.map((s) => s.stepMs),
    glNames: Object.getOwnPropertyNames(WebGL2RenderingContext.prototype),
    windows: window.benchFrames,
    waits: window.benchWaits,
  }));
  await context.close();
  const frames = result.frames - begin.frames;
  // The frames drawn while profiling: those after the marker.
  const firstWindow = marker ? result.windows.findIndex((t, k) => k % 2 === 0 && t >= marker[1]) : 0;
  return {frames, fps: frames / (result.time - begin.time), steps: result.steps.slice(-frames), profile: recorded,
          glNames: new Set(result.glNames), windows: result.windows.slice(firstWindow), marker, waits: result.waits};
}

const ms = (v) => v.toFixed(2).padStart(6);
const line = (label, values) => `${label.padEnd(40)} median ${ms(percentile(values, 0.5))}  p90 ${ms(percentile(values, 0.9))}` +
  `  p99 ${ms(percentile(values, 0.99))}  mean ${ms(values.reduce((a, b) => a + b, 0) / values.length)} ms`;

const files = readdirSync(pageDir).filter((name) => statSync(path.join(pageDir, name)).isFile()).sort();
console.log(`the page (${pageDir}):`);
for (const name of files) console.log(`  ${String(statSync(path.join(pageDir, name)).size).padStart(9)} ${name}`);

const site = await serve(pageDir);
const scratch = mkdtempSync(path.join(tmpdir(), 'isoline-page-bench-'));
try {
  const browsers = {all: await launchOn(chromiumPath()), pinned: await launchOn(pinnedChromium(scratch))};

  // Start-up: from the navigation to the first frame drawn, fresh loads.
  for (const [where, browser] of Object.entries(browsers)) {
    const starts = [];
    for (let k = 0; k < 5; ++k) {
      const {context, page} = await open(browser, site.url, 'windowed&nosound');
      starts.push(await page.evaluate(() => window.firstFrameAt));
      await context.close();
    }
    console.log(`start-up to the first frame, ${where === 'pinned' ? `cores ${cores}` : 'all cores'}: ` +
                `median ${percentile(starts, 0.5).toFixed(0)} ms from the navigation (of ${starts.length})`);
  }

  console.log(`\nplaying ${seconds} s of the production, three times (each takes as long as the production)`);
  const runs = {
    pinnedProfiled: await play(browsers.pinned, site.url, {profile: true}),
    pinned: await play(browsers.pinned, site.url, {profile: false, waits: true}),
    all: await play(browsers.all, site.url, {profile: false}),
  };
  for (const browser of Object.values(browsers)) await browser.close();

  const run = runs.pinnedProfiled;
  const {frames, whole, top, interval, markerBounds, placed} =
    framesOfProfile(run.profile, run.glNames, run.windows, run.marker);
  const own = frames.map((f) => f.wasm + f.js + f.gc);
  console.log(`\nthe main thread on cores ${cores}, sampled every ${profileIntervalUs} us asked (${interval.median} us ` +
              `the median, ${interval.p99} us p99: less per frame is below what it resolves), in each frame's step ` +
              `(${frames.length} frames; the clocks' offset found within the marker's ${markerBounds.toFixed(1)} ms, the frames' ` +
              `steps holding ${(placed * 100).toFixed(0)} % of the frame callbacks' samples)`);
  console.log(line('  own time outside WebGL (wasm + JS + GC)', own));
  console.log(line('    of it WebAssembly', frames.map((f) => f.wasm)));
  console.log(line('    of it JavaScript', frames.map((f) => f.js)));
  console.log(line('    of it the garbage collector', frames.map((f) => f.gc)));
  console.log(line('  in WebGL calls', frames.map((f) => f.gl)));
  console.log(line('  the browser\'s own (unattributed)', frames.map((f) => f.other)));
  console.log(line('  the step, as timed around the callback', frames.map((f) => (f.end - f.begin) / 1000)));
  console.log(line('  ?stats step time, WebGL included', run.steps));
  console.log(line('  ?stats step time, not profiled', runs.pinned.steps));
  console.log('  the most self time inside the frames:');
  for (const [name, time] of top) console.log(`    ${(time / 1000).toFixed(2).padStart(7)} s  ${name}`);
  const total = whole.gl + whole.wasm + whole.js + whole.gc + whole.other;
  console.log(`  the whole run, busy ${(total / 1000).toFixed(1)} s: WebGL ${(whole.gl / 1000).toFixed(1)} s, wasm ` +
              `${(whole.wasm / 1000).toFixed(1)} s, JS ${(whole.js / 1000).toFixed(1)} s, GC ${(whole.gc / 1000).toFixed(1)} s, ` +
              `the browser's own ${(whole.other / 1000).toFixed(1)} s`);
  console.log(`  the WebGL calls that may wait for the GPU process, counted over the page's life (start-up too) ` +
              `on cores ${cores} without the profiler (${runs.pinned.frames} frames):`);
  for (const [name, {calls, ms: time}] of Object.entries(runs.pinned.waits).sort((a, b) => b[1].ms - a[1].ms)) {
    console.log(`    ${(time / 1000).toFixed(2).padStart(7)} s  ${String(calls).padStart(7)} calls  ` +
                `${(time / calls).toFixed(3).padStart(8)} ms each  ${name}`);
  }
  const median = percentile(own, 0.5);
  console.log(`  goal: median own time <= ${goalMs} ms per frame: ${median.toFixed(2)} ms, ` +
              `${median <= goalMs ? 'met' : 'missed'}`);

  console.log(`\nframes per second over ${seconds} s (headless chromium draws at most 60):`);
  console.log(`  cores ${cores}: ${runs.pinned.fps.toFixed(1)} (${runs.pinnedProfiled.fps.toFixed(1)} under the profiler); ` +
              `all cores: ${runs.all.fps.toFixed(1)}`);
  console.log(line(`  ?stats step time, all cores`, runs.all.steps));
} finally {
  site.server.close();
  rmSync(scratch, {recursive: true, force: true});
}
