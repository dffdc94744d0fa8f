// The whole page playing with sound in real headless chromium, its main thread
// held as a hidden tab holds it: the music plays on in the audio worklet at the
// context's 44,100 frames a second, sample for sample xm2wav's, and once the main
// thread is free the picture shows the sound's time again. Settings
// (tests/web/CMakeLists.txt): ISOLINE_PAGE_DIR, ISOLINE_XM2WAV, ISOLINE_MODULE.
//
// Headless chromium keeps every tab visible: another tab brought to the front,
// a minimised window and a frozen lifecycle state all leave the page's animation
// frames running. So the main thread is held directly, by a busy loop in the
// page's own script, which is what a hidden or starved tab does to it (no
// animation frames, nothing else run).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {renderedFrames, servedPage} from './harness.mjs';
import {openWithTap, heardAgainst, pictureAndSound} from './playing_page.mjs';

const rate = 44100;
const served = servedPage(process.env.ISOLINE_PAGE_DIR, {scratch: true});

test('held 4 s, the page keeps its sound in step with xm2wav and its picture catches up with the sound', async (t) => {
  const frames = 12 * rate;
  const wav = renderedFrames(process.env.ISOLINE_XM2WAV, process.env.ISOLINE_MODULE, frames, served.scratch);
  const context = await served.browser.newContext();
  try {
    const page = await openWithTap(context, `${served.site.url}?windowed`);
    await page.waitForFunction(() => window.isoline.soundTime() >= 2, null, {timeout: 60000, polling: 100});
    const before = await pictureAndSound(page, 3);
    t.diagnostic(`before: picture ${before.picture.toFixed(3)} s, sound ${before.sound.toFixed(3)} s, ` +
                 `a frame every ${before.frameSeconds.toFixed(4)} s`);

    const held = await page.evaluate((ms) => {
      const frames = window.isoline.frames;
      const clock = window.tapContext;
      const begin = clock.currentTime;
      const sound = window.isoline.soundTime();
      const end = performance.now() + ms;
      while (performance.now() < end);
      return {played: clock.currentTime - begin, music: window.isoline.soundTime() - sound,
              drawn: window.isoline.frames - frames};
    }, 4000);
    // The context's clock and the music ran on meanwhile (on a loaded machine the
    // clock may run slow, never stop).
    assert.ok(held.played > 2, `the context's clock ran on (${held.played.toFixed(2)} s of 4)`);
    assert.ok(Math.abs(held.music - held.played) < 0.05,
              `the music's time went on with it (${held.music.toFixed(3)} s against ${held.played.toFixed(3)} s)`);
    assert.equal(held.drawn, 0, 'no frame was drawn while the main thread was held');

    // The picture's next frames are at the sound's time, not where it stopped.
    const after = await pictureAndSound(page, 3);
    t.diagnostic(`after: picture ${after.picture.toFixed(3)} s, sound ${after.sound.toFixed(3)} s, ` +
                 `a frame every ${after.frameSeconds.toFixed(4)} s`);
    for (const [when, s] of [['before', before], ['after', after]]) {
      assert.ok(Math.abs(s.sound - s.picture) <= 2 * Math.max(s.frameSeconds, 1 / 60),
                `${when} the hold the picture (${s.picture.toFixed(3)} s) is within two frames of the sound ` +
                `(${s.sound.toFixed(3)} s)`);
    }

    await page.waitForFunction((n) => window.isoline.soundTime() * 44100 >= n + 4410, frames,
                               {timeout: 0, polling: 250});
    const heard = await heardAgainst(page, await wav, frames);
    // Two render quanta: the context's time moves a quantum at a time, and may move
    // between the two readings.
    assert.ok(Math.abs(heard.offset) <= 256,
              `the sound heard matches xm2wav's where soundTime() says (${heard.offset} frames off, the output's ` +
              `latency ${(heard.latency * 1000).toFixed(1)} ms)`);
    assert.equal(heard.heard, heard.rendered, `the sound at each context frame is xm2wav's (skips at ${heard.skips})`);
    assert.ok(heard.frames >= frames * 0.9, `${heard.frames} of ${frames} frames heard (skips at ${heard.skips})`);
    t.diagnostic(`${heard.frames} of ${frames} frames heard, ${heard.offset} frames from where soundTime() puts them ` +
                 `(the output's latency ${(heard.latency * 1000).toFixed(1)} ms); ` +
                 `the context's clock skipped ${heard.skips.length} times`);
  } finally {
    await context.close();
  }
});
