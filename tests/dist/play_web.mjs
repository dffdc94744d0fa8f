// The released page as a person meets it, in headless chromium: opens URL (the
// unpacked archive, served by check_dist.py), answers the question with No, and
// watches it play for a few seconds. Prints one line per check ("ok" or "FAIL")
// as check_dist.py does; exit 1 when any failed, 2 when the browser could not run.
//
// usage: node play_web.mjs URL
import {launch} from '../web/harness.mjs';
import {decodePng} from '../web/png.mjs';

const url = process.argv[2];
if (!url || process.argv.length !== 3) {
  console.error('usage: node play_web.mjs URL');
  process.exit(2);
}

let failed = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok   ' : 'FAIL '} ${what}`);
  if (!condition) ++failed;
}

// The canvas as shown: its share of pixels that are not black, and the pixels.
async function shown(page) {
  const {width, height, pixels} = decodePng(await page.locator('canvas#picture').screenshot(), 'screenshot');
  let lit = 0;
  for (let p = 0; p < width * height; ++p) {
    if (pixels[4 * p] + pixels[4 * p + 1] + pixels[4 * p + 2] > 24) ++lit;
  }
  return {lit: lit / (width * height), pixels};
}

let browser;
try {
  browser = await launch();
} catch (error) {
  console.error(`play_web: chromium does not start: ${error.message}`);
  process.exit(2);
}
try {
  const page = await browser.newPage({viewport: {width: 800, height: 600}});
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('response', (response) => { if (!response.ok()) problems.push(`${response.url()}: ${response.status()}`); });
  await page.goto(url);
  await page.waitForSelector('#question', {state: 'visible', timeout: 30000});
  check((await page.textContent('#question')).includes('Are you fullscreen ?'), 'the page asks "Are you fullscreen ?"');
  await page.click('#no');
  await page.waitForFunction(() => ['playing', 'failed', 'ended'].includes(window.isoline?.phase), null,
                             {timeout: 60000});
  const state = await page.evaluate(() => ({phase: window.isoline.phase, error: window.isoline.error}));
  check(state.phase === 'playing', `answered No, it plays (${state.phase}${state.error ? `: ${state.error}` : ''})`);
  await page.waitForFunction(() => window.isoline.time >= 4, null, {timeout: 60000});
  const first = await shown(page);
  await page.waitForTimeout(1000);
  const second = await shown(page);
  const {frames, time} = await page.evaluate(() => ({frames: window.isoline.frames, time: window.isoline.time}));
  check(first.lit > 0.05 && second.lit > 0.05,
        `the canvas shows the production (${(first.lit * 100).toFixed(0)} % and ${(second.lit * 100).toFixed(0)} % of it lit)`);
  check(first.pixels.some((v, k) => v !== second.pixels[k]), 'the picture moves: a second later it is another');
  check(frames > 10 && time >= 5, `${frames} frames drawn, up to ${time.toFixed(2)} s`);
  check(problems.length === 0, `every file loads and nothing fails${problems.length ? ` (not: ${problems.join('; ')})` : ''}`);
} catch (error) {
  check(false, `the page plays: ${error.message}`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
