// The page's sound in real headless chromium: the player's own mix, sample for
// sample xm2wav's, and still in step after the tab was hidden and the main thread
// stalled. Settings (tests/web/CMakeLists.txt): ISOLINE_PAGE_DIR, the built page;
// ISOLINE_XM2WAV, the native xm2wav; ISOLINE_MODULE, the embedded module's file.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {serve, launch, openPlaying, waitForTapped, tappedSummary, renderedSha256} from './harness.mjs';

const rate = 44100;
let site;
let browser;
let scratch;

before(async () => {
  site = await serve(process.env.ISOLINE_PAGE_DIR);
  browser = await launch();
  scratch = await mkdtemp(path.join(tmpdir(), 'isoline-web-'));
});

after(async () => {
  await browser?.close();
  site?.server.close();
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

// Every batch the tap sent starts where the previous one ended, the first no later
// than the music's first frame: the tap heard every frame the context played.
function assertContiguous(summary) {
  assert.ok(summary.batches[0].frame <= summary.startFrame, 'the tap listened before the music started');
  for (let k = 1; k < summary.batches.length; ++k) {
    const previous = summary.batches[k - 1];
    assert.equal(summary.batches[k].frame, previous.frame + previous.frames, `batch ${k} follows batch ${k - 1}`);
  }
}

test("the page's first 20 s of sound are xm2wav's render", async () => {
  const frames = 20 * rate;
  const expected = renderedSha256(process.env.ISOLINE_XM2WAV, process.env.ISOLINE_MODULE, frames, scratch);
  const context = await browser.newContext();
  try {
    const page = await openPlaying(context, site.url);
    await waitForTapped(page, frames);
    const summary = await tappedSummary(page, frames);
    assert.equal(summary.bytes, frames * 4);
    assertContiguous(summary);
    assert.equal(summary.sha256, await expected);
  } finally {
    await context.close();
  }
});

// What a hidden tab does to a page is to hold back its main thread (timers a
// second apart, no animation frames); headless chromium keeps every tab visible
// and will not freeze a visible one, so the main thread is held here directly:
// 4 s in which it runs nothing else, then one 1.5 s frame.
test('the sound stays in step while the main thread is held for 4 s and for one slow frame', async () => {
  const frames = 12 * rate;
  const expected = renderedSha256(process.env.ISOLINE_XM2WAV, process.env.ISOLINE_MODULE, frames, scratch);
  const context = await browser.newContext();
  try {
    const page = await openPlaying(context, site.url);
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
    const summary = await tappedSummary(page, frames);
    assertContiguous(summary);
    assert.equal(summary.sha256, await expected);
  } finally {
    await context.close();
  }
});
