// What the page's tests share: a plain static file server on 127.0.0.1 (no
// special headers, as any server would give), Debian's chromium driven through
// playwright-core, and the page opened with a tap that records its sound.
import {createServer} from 'node:http';
import {readFile, mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {before, after} from 'node:test';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the page folder at / and this folder at /test/.
export async function serve(pageDir) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const [root, rest] = url.pathname.startsWith('/test/') ? [here, url.pathname.slice(6)]
                                                           : [pageDir, url.pathname.slice(1) || 'index.html'];
    const file = path.join(root, path.normalize(rest));
    try {
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// The chromium binary: ISOLINE_CHROMIUM, else chromium on PATH.
export function chromiumPath() {
  if (process.env.ISOLINE_CHROMIUM) return process.env.ISOLINE_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// Headless chromium with WebGL 2 on its software rasteriser and sound that may
// start without a gesture (the tests click anyway).
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
}

// The page's folder served and one headless chromium for a test file's tests: made
// before its first test and closed after its last (node:test's hooks), with a
// temporary folder too when scratch is asked for; withPage opens a page on them. The fields are set once the
// first hook has run.
export function servedPage(pageDir, {scratch = false} = {}) {
  const served = {site: null, browser: null, scratch: null};
  before(async () => {
    served.site = await serve(pageDir);
    served.browser = await launch();
    if (scratch) served.scratch = await mkdtemp(path.join(tmpdir(), 'isoline-web-'));
  });
  after(async () => {
    await served.browser?.close();
    served.site?.server.close();
    if (served.scratch) await rm(served.scratch, {recursive: true, force: true});
  });
  // A fresh page, in a browser context of its own (800x600 unless the options say
  // otherwise; `on`: another browser), at the address's query; closed after body.
  served.withPage = async (query, body, {on = served.browser, ...contextOptions} = {}) => {
    const context = await on.newContext({viewport: {width: 800, height: 600}, ...contextOptions});
    try {
      const page = await context.newPage();
      await page.goto(`${served.site.url}${query}`);
      return await body(page);
    } finally {
      await context.close();
    }
  };
  return served;
}

// Puts a tap between the page's music and the speakers before the page loads
// (tap-worklet.js): its batches collect in window.tapped, its audio context is
// window.tapContext.
export async function installTap(page) {
  await page.addInitScript(() => {
    window.tapped = [];
    window.isolineAudioTap = async (audio) => {
      window.tapContext = audio;
      await audio.audioWorklet.addModule('/test/tap-worklet.js');
      const tap = new AudioWorkletNode(audio, 'isoline-tap', {
        numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2], channelCount: 2,
        channelCountMode: 'explicit',
      });
      tap.port.onmessage = (event) => window.tapped.push(event.data);
      tap.connect(audio.destination);
      return tap;
    };
  });
}

// Opens the page with the tap in place and answers its question No (a window: the
// click starts the sound); resolves once the music plays. The page's window.tapped
// collects the tap's batches.
export async function openPlaying(context, url) {
  const page = await context.newPage();
  await installTap(page);
  await page.goto(url);
  await page.click('#no');
  await page.waitForFunction(() => window.isolineSound !== null, null, {timeout: 60000});
  return page;
}

// Waits until the tap has heard the music up to `frames` frames after its start
// (sound time: on a loaded machine it may take longer than that in wall time).
export async function waitForTapped(page, frames) {
  await page.waitForFunction((n) => {
    const last = window.tapped[window.tapped.length - 1];
    return last && last.frame + last.samples.length / 2 - Math.round(window.isolineSound.startTime * 44100) >= n;
  }, frames, {timeout: 0, polling: 250});
}

// What the tap heard of the music's first `frames` frames: the frames heard, and
// the SHA-256 of what it heard and of xm2wav's render (`wav`, 16-bit little-endian,
// left first) at the same frames, with the context frame of every skip. Where the
// context's clock never skipped, that is the whole of both.
export async function compareTapped(page, wav, frames) {
  const {startFrame, batches} = await page.evaluate(() => ({
    startFrame: Math.round(window.isolineSound.startTime * 44100),
    batches: window.tapped.map((b) => ({
      frame: b.frame,
      base64: btoa(Array.from(new Uint8Array(b.samples.buffer), (c) => String.fromCharCode(c)).join('')),
    })),
  }));
  const heard = createHash('sha256');
  const rendered = createHash('sha256');
  let count = 0;
  const skips = [];
  let expected = null;
  for (const batch of batches) {
    if (expected !== null && batch.frame !== expected) skips.push(expected);
    const samples = Buffer.from(batch.base64, 'base64');
    expected = batch.frame + samples.length / 4;
    const first = Math.max(batch.frame, startFrame);
    const last = Math.min(expected, startFrame + frames);
    if (last <= first) continue;
    heard.update(samples.subarray((first - batch.frame) * 4, (last - batch.frame) * 4));
    rendered.update(wav.subarray((first - startFrame) * 4, (last - startFrame) * 4));
    count += last - first;
  }
  return {frames: count, heard: heard.digest('hex'), rendered: rendered.digest('hex'), skips,
          firstFrame: batches[0]?.frame, startFrame};
}

// The sound data of xm2wav's render of `frames` frames of `module`.
export async function renderedFrames(xm2wav, module, frames, scratch) {
  const wav = path.join(scratch, `${path.basename(module)}-${frames}.wav`);
  execFileSync(xm2wav, [module, wav, '--seconds', String(frames / 44100)]);
  const data = await readFile(wav);
  const at = data.indexOf('data') + 8;
  return data.subarray(at, at + frames * 4);
}
