// The page's flow in real headless chromium, as a viewer meets it: the question and
// its four answers, the run's ends (Escape, leaving full screen, a click in full
// screen, the production's end) with the end card and play again, ?loop, ?start,
// ?fullscreen, the sound waiting for a gesture, and the message for a bad address.
// Settings (tests/web/CMakeLists.txt): ISOLINE_PAGE_DIR, the built page.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {servedPage} from './harness.mjs';
import {launchStrict, pageState, waitForFrames, waitForPhase} from './page_driver.mjs';

const served = servedPage(process.env.ISOLINE_PAGE_DIR);
const withPage = served.withPage;

test('the question waits for its answer, and each answer starts the run it names, with sound', async (t) => {
  const answers = [
    {name: 'click Yes', fullscreen: true, act: (page) => page.click('#yes')},
    {name: 'click No', fullscreen: false, act: (page) => page.click('#no')},
    {name: 'Return', fullscreen: true, act: (page) => page.keyboard.press('Enter')},
    {name: 'Escape', fullscreen: false, act: (page) => page.keyboard.press('Escape')},
  ];
  for (const answer of answers) {
    await withPage('', async (page) => {
      await page.waitForSelector('#question', {state: 'visible'});
      assert.equal(await page.textContent('#question-text'), 'Are you fullscreen ?');
      assert.equal(await page.textContent('#yes'), 'Yes');
      assert.equal(await page.textContent('#no'), 'No');
      await page.waitForTimeout(500);
      const asking = await pageState(page);
      assert.equal(asking.phase, 'question', `${answer.name}: the page waits for the answer`);
      assert.equal(asking.frames, 0, `${answer.name}: nothing is drawn before the answer`);
      await answer.act(page);
      await waitForFrames(page, 10);
      // The key that answered is not heard by the run (Escape would end it).
      await page.waitForTimeout(500);
      const playing = await pageState(page);
      assert.equal(playing.phase, 'playing', `${answer.name}: the run goes on`);
      assert.equal(playing.question, false, `${answer.name}: the question is gone`);
      assert.equal(playing.fullscreen, answer.fullscreen, `${answer.name}: full screen as answered`);
      assert.notEqual(playing.soundTime, null, `${answer.name}: the answer started the sound`);
      t.diagnostic(`${answer.name}: ${playing.frames} frames by ${playing.time} s`);
    });
  }
});

test('Escape shows the end card; play again starts from 0 with sound, and Escape on the card is not heard', async () => {
  await withPage('?stats', async (page) => {
    await page.click('#no');
    await page.waitForFunction(() => window.isoline.time > 1.5, null, {timeout: 60000});
    await page.keyboard.press('Escape');
    await waitForPhase(page, 'ended', 5000);
    const ended = await pageState(page);
    assert.equal(ended.endcard, true);
    assert.equal(await page.textContent('#again'), 'play again');
    assert.equal(ended.soundTime, null, 'the sound stopped');
    await page.waitForTimeout(500);
    assert.equal((await pageState(page)).frames, ended.frames, 'no frame is drawn after the end');

    await page.keyboard.press('Escape');  // on the card: dropped, not the next run's
    const drawn = await page.evaluate(() => window.isoline.stats.length);
    await page.click('#again');
    await waitForFrames(page, 10);
    await page.waitForTimeout(500);
    const again = await pageState(page);
    assert.equal(again.phase, 'playing');
    assert.equal(again.endcard, false);
    const first = await page.evaluate((n) => window.isoline.stats[n].time, drawn);
    assert.ok(first < 1, `from 0 again (its first frame at ${first} s)`);
    assert.notEqual(again.soundTime, null, 'with sound');
    assert.ok(Math.abs(again.soundTime - again.time) < 0.5, `in step (${again.soundTime} s, ${again.time} s)`);
  });
});

test('a run ends when the page leaves full screen, or at a click in full screen; a windowed click goes on', async () => {
  await withPage('?nosound', async (page) => {
    await page.click('#yes');
    await waitForFrames(page);
    assert.equal((await pageState(page)).fullscreen, true);
    await page.evaluate(() => document.exitFullscreen());
    await waitForPhase(page, 'ended', 5000);
    assert.equal((await pageState(page)).endcard, true);
  });
  await withPage('?nosound', async (page) => {
    await page.click('#yes');
    await waitForFrames(page);
    await page.mouse.click(400, 300);
    await waitForPhase(page, 'ended', 5000);
    assert.equal((await pageState(page)).fullscreen, false, 'the end leaves full screen');
  });
  await withPage('?nosound', async (page) => {
    await page.click('#no');
    await waitForFrames(page);
    await page.mouse.click(400, 300);
    await page.waitForTimeout(500);
    assert.equal((await pageState(page)).phase, 'playing');
  });
});

test('?fullscreen asks for full screen at the first click, which does not end the run; the next does', async () => {
  await withPage('?fullscreen&nosound', async (page) => {
    await waitForFrames(page);
    const before = await pageState(page);
    assert.equal(before.question, false, 'no question');
    assert.equal(before.fullscreen, false, 'full screen needs a gesture first');
    await page.mouse.click(400, 300);
    await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
    await page.waitForTimeout(300);
    assert.equal((await pageState(page)).phase, 'playing');
    await page.mouse.click(400, 300);
    await waitForPhase(page, 'ended', 5000);
  });
});

test("the production's end shows the end card; with ?loop it starts again from 0 instead", async () => {
  await withPage('?windowed&nosound&start=172.5', async (page) => {
    await waitForFrames(page);
    await waitForPhase(page, 'ended', 10000);
    const ended = await pageState(page);
    assert.equal(ended.endcard, true);
    assert.ok(ended.time >= 173, `the last frame drawn near the end (${ended.time} s)`);
  });
  await withPage('?windowed&nosound&start=172.5&loop', async (page) => {
    await page.waitForFunction(() => window.isoline.time > 173, null, {timeout: 10000});
    await page.waitForFunction(() => window.isoline.phase === 'playing' && window.isoline.time < 1, null,
                               {timeout: 10000});
    assert.equal((await pageState(page)).endcard, false);
  });
});

// The clock holds at the start until the music's first frame is heard, so the first
// frame drawn is the start's unless the page is slow to draw it (a loaded machine).
test('?start begins at that second, the picture and the sound in step', async () => {
  await withPage('?windowed&start=95.5&stats', async (page) => {
    await page.waitForFunction(() => window.isoline.time > 96, null, {timeout: 60000});
    const first = await page.evaluate(() => window.isoline.stats[0].time);
    assert.ok(first >= 95.5 && first < 97.5, `the first frame at the start (${first} s)`);
    const later = await pageState(page);
    assert.ok(Math.abs(later.soundTime - later.time) < 0.5, `in step (${later.soundTime} s, ${later.time} s)`);
  });
});

// Headless chromium now and then gives a page a user activation of its own accord
// (navigator.userActivation turns true with no input); the sound may then start
// without a click, and there is nothing to wait for.
test('without a gesture the sound, and so the run, waits for the first click', async (t) => {
  const strict = await launchStrict();
  try {
    await withPage('?windowed', async (page) => {
      await page.waitForFunction(() => !document.getElementById('gesture').hidden || window.isoline.phase === 'playing',
                                 null, {timeout: 60000});
      if (await page.evaluate(() => window.isoline.phase === 'playing' && navigator.userActivation.hasBeenActive)) {
        t.skip('the browser activated the page itself: the sound needed no click');
        return;
      }
      const waiting = await pageState(page);
      assert.equal(waiting.gesture, true, 'the box asks for a click');
      assert.equal(waiting.phase, 'starting');
      assert.equal(waiting.frames, 0);
      await page.mouse.click(400, 300);
      await waitForFrames(page);
      const playing = await pageState(page);
      assert.equal(playing.gesture, false);
      assert.notEqual(playing.soundTime, null);
    }, {on: strict});
  } finally {
    await strict.close();
  }
});

test('a bad address is a message on the page that names what is wrong, and nothing starts', async () => {
  const cases = [
    ['?start=abc', 'start=abc: start needs seconds from 0 to 173.75 in whole hundredths (e.g. start=95.5)'],
    ['?start=1e1', 'start=1e1: start needs seconds'],
    ['?start=173.76', "start=173.76: start must be before the production's end, 173.76 s"],
    ['?windowed&bogus', 'unknown option bogus'],
    ['?loop=1', 'loop=1: loop takes no value'],
  ];
  for (const [query, words] of cases) {
    await withPage(query, async (page) => {
      await waitForPhase(page, 'failed');
      await page.waitForTimeout(300);
      const failed = await pageState(page);
      assert.equal(failed.message, true, `${query}: the message is shown`);
      assert.ok(failed.messageText.includes(words), `${query}: "${failed.messageText}" says "${words}"`);
      assert.equal(failed.error, failed.messageText, `${query}: isoline.error is the message`);
      assert.equal(failed.question, false, `${query}: no question`);
      assert.equal(failed.frames, 0, `${query}: nothing drawn`);
    });
  }
});
