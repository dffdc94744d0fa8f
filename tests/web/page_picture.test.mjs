// The page's picture in real headless chromium (WebGL 2 on swiftshader): the canvas
// draws the production, its drawing buffer is the 4:3 picture a pixel per device
// pixel and follows the page, and capture mode gives the frames on request.
// Settings (tests/web/CMakeLists.txt): ISOLINE_PAGE_DIR, the built page.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {servedPage} from './harness.mjs';
import {canvasPicture, capturedFrame, nonBlackShare, waitForFrames, waitForPhase} from './page_driver.mjs';

const served = servedPage(process.env.ISOLINE_PAGE_DIR);
const withPage = served.withPage;

// At 20 s the field object's scene fills the frame (99 % of its pixels lit natively).
test('the canvas shows the production: at 20 s nearly every pixel is lit', async (t) => {
  await withPage('?windowed&nosound&start=20', async (page) => {
    await waitForFrames(page, 5);
    const picture = await canvasPicture(page);
    assert.ok(picture.nonBlack > 0.9, `${(picture.nonBlack * 100).toFixed(1)} % of the pixels are lit`);
    t.diagnostic(`${picture.width}x${picture.height}, ${(picture.nonBlack * 100).toFixed(1)} % lit`);
  });
});

test('the drawing buffer is the 4:3 picture as large as the page allows, a pixel per device pixel, and follows the page',
     async () => {
  const cases = [
    // viewport, device pixel ratio, the buffer expected
    {width: 800, height: 600, ratio: 1, buffer: [800, 600]},
    {width: 1000, height: 600, ratio: 1, buffer: [800, 600]},
    {width: 1000, height: 600, ratio: 2, buffer: [1600, 1200]},
    {width: 500, height: 800, ratio: 1.5, buffer: [748, 561]},
  ];
  for (const c of cases) {
    await withPage('?windowed&nosound', async (page) => {
      await waitForFrames(page);
      const picture = await canvasPicture(page);
      const name = `${c.width}x${c.height} at ${c.ratio}`;
      assert.deepEqual([picture.width, picture.height], c.buffer, name);
      assert.ok(Math.abs(picture.cssWidth * c.ratio - c.buffer[0]) < 1, `${name}: its CSS width`);
      assert.ok(Math.abs(picture.cssHeight * c.ratio - c.buffer[1]) < 1, `${name}: its CSS height`);
    }, {viewport: {width: c.width, height: c.height}, deviceScaleFactor: c.ratio});
  }
  await withPage('?windowed&nosound&start=20', async (page) => {
    await waitForFrames(page);
    await page.setViewportSize({width: 400, height: 600});
    await page.waitForFunction(() => document.getElementById('picture').width === 400);
    const frames = await page.evaluate(() => window.isoline.frames);
    await waitForFrames(page, frames + 5);
    const picture = await canvasPicture(page);
    assert.deepEqual([picture.width, picture.height], [400, 300], 'after the page shrank');
    assert.ok(picture.nonBlack > 0.5, 'the picture is drawn at the new size');
  });
});

test('capture mode: 640x480 whatever the page, frames on request that continue as a fresh capture would', async () => {
  const frames = await withPage('?capture', async (page) => {
    await page.evaluate(() => window.isoline.ready);
    const state = await page.evaluate(() => ({
      question: !document.getElementById('question').hidden, sound: window.isoline.soundTime(),
      width: document.getElementById('picture').width, height: document.getElementById('picture').height,
    }));
    assert.deepEqual(state, {question: false, sound: null, width: 640, height: 480});
    const at20 = await capturedFrame(page, 20, 60);
    assert.equal(at20.length, 640 * 480 * 4);
    assert.ok(nonBlackShare(at20) > 0.9, 'the frame at 20 s is lit');
    const at65 = await capturedFrame(page, 65.4, 60);  // continues from 20 s at 60 frames a second
    const at20again = await capturedFrame(page, 20, 60);  // back to the start of a run
    for (const [time, fps] of [[173.76, 60], [-1, 60], [20, 0]]) {
      await assert.rejects(page.evaluate(([s, f]) => window.isoline.captureFrame(s, f), [time, fps]),
                           /captureFrame/, `captureFrame(${time}, ${fps}) is refused`);
    }
    return {at20, at65, at20again};
  }, {viewport: {width: 1000, height: 700}, deviceScaleFactor: 2});
  assert.ok(frames.at20again.equals(frames.at20), 'the same frame when asked again');
  const fresh = await withPage('?capture', (page) => capturedFrame(page, 65.4, 60));
  assert.ok(fresh.equals(frames.at65), "65.4 s after 20 s is a fresh page's 65.4 s");
  assert.ok(!fresh.equals(frames.at20), 'and another frame than 20 s');
});
