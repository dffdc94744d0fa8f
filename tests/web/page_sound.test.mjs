// The page's sound in real headless chromium: the player's own mix, sample for
// sample xm2wav's, and still in step after the main thread was held. Settings
// (tests/web/CMakeLists.txt): ISOLINE_PAGE_DIR, the built page; ISOLINE_XM2WAV,
// the native xm2wav; ISOLINE_MODULE, the embedded module's file.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {openPlaying, waitForTapped, compareTapped, renderedFrames, servedPage} from './harness.mjs';

const rate = 44100;
const served = servedPage(process.env.ISOLINE_PAGE_DIR, {scratch: true});

// The tap listened from before the music's first frame, and what it heard at each
// context frame is xm2wav's frame as far after the start. Where the browser's
// audio thread fell behind, its clock skips frames that nobody hears (a glitch, on
// a loaded machine); the music skips them too, so most of the sound must be heard.
function assertHeardInStep(result, frames) {
  assert.ok(result.firstFrame <= result.startFrame, 'the tap listened before the music started');
  assert.equal(result.heard, result.rendered, `the sound at each context frame is xm2wav's (skips at ${result.skips})`);
  assert.ok(result.frames >= frames * 0.9, `${result.frames} of ${frames} frames heard (skips at ${result.skips})`);
  return `${result.frames} of ${frames} frames heard; the context's clock skipped ${result.skips.length} times`;
}

test("the page's first 20 s of sound are xm2wav's render", async (t) => {
  const frames = 20 * rate;
  const wav = renderedFrames(process.env.ISOLINE_XM2WAV, process.env.ISOLINE_MODULE, frames, served.scratch);
  const context = await served.browser.newContext();
  try {
    const page = await openPlaying(context, served.site.url);
    await waitForTapped(page, frames);
    t.diagnostic(assertHeardInStep(await compareTapped(page, await wav, frames), frames));
  } finally {
    await context.close();
  }
});

// What a hidden tab does to a page is to hold back its main thread (timers a
// second apart, no animation frames); headless chromium keeps every tab visible
// and will not freeze a visible one, so the main thread is held here directly:
// 4 s in which it runs nothing else, then one 1.5 s frame.
test('the sound stays in step while the main thread is held for 4 s and for one slow frame', async (t) => {
  const frames = 12 * rate;
  const wav = renderedFrames(process.env.ISOLINE_XM2WAV, process.env.ISOLINE_MODULE, frames, served.scratch);
  const context = await served.browser.newContext();
  try {
    const page = await openPlaying(context, served.site.url);
    await waitForTapped(page, 2 * rate);
    for (const milliseconds of [4000, 1500]) {
      const played = await page.evaluate((ms) => {
        const clock = window.isolineSound.context;
        const begin = clock.currentTime;
        const end = performance.now() + ms;
        while (performance.now() < end);
        return clock.currentTime - begin;
      }, milliseconds);
      // The context's clock ran on meanwhile (on a loaded machine it may run a little
      // slow, never stop).
      assert.ok(played > milliseconds / 4000, `the sound played on (${played.toFixed(2)} s of ${milliseconds / 1000})`);
    }
    await waitForTapped(page, frames);
    t.diagnostic(assertHeardInStep(await compareTapped(page, await wav, frames), frames));
  } finally {
    await context.close();
  }
});

// As a viewer's page plays it (no tap): the song's first frame, where the picture's
// clock starts, is no earlier on the context's clock than the music's node was
// made. Chromium may hand a worklet node's first call a frame from before then (a
// second before, when the page's thread was held while the worklet's script loaded),
// and a clock started there would run a second ahead of the sound.
test("the song's first frame, the picture clock's start, is not before its node was made", async (t) => {
  const context = await served.browser.newContext();
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      const Node = window.AudioWorkletNode;
      window.AudioWorkletNode = class extends Node {
        constructor(audio, name, options) {
          super(audio, name, options);
          if (name === 'isoline-music') window.musicMadeAt = audio.currentTime;
        }
      };
    });
    await page.goto(served.site.url);
    await page.click('#no');
    await page.waitForFunction(() => window.isolineSound !== null, null, {timeout: 60000});
    const {madeAt, startTime} = await page.evaluate(() => ({
      madeAt: window.musicMadeAt, startTime: window.isolineSound.startTime}));
    assert.ok(startTime >= madeAt - 0.003, `the first frame at ${startTime} s, the node made at ${madeAt} s`);
    t.diagnostic(`the node made at ${madeAt.toFixed(3)} s, the song's first frame at ${startTime.toFixed(3)} s`);
  } finally {
    await context.close();
  }
});

test('with ?nosound the page starts without opening the sound or fetching the player', async () => {
  const context = await served.browser.newContext();
  try {
    const page = await context.newPage();
    const fetched = [];
    page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    await page.goto(`${served.site.url}?nosound`);
    await page.click('#no');
    await page.waitForFunction(() => window.isoline.phase === 'playing' && window.isoline.frames > 0);
    assert.equal(await page.evaluate(() => window.isolineSound), null);
    assert.equal(await page.evaluate(() => window.isoline.soundTime()), null);
    assert.deepEqual(fetched.filter((name) => /isoline-music\.wasm|music-worklet\.js/.test(name)), []);
  } finally {
    await context.close();
  }
});
