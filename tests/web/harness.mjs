// What the page's tests share: a plain static file server on 127.0.0.1 (no
// special headers, as any server would give), Debian's chromium driven through
// playwright-core, and the page opened with a tap that records its sound.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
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

// Opens the page with the tap in place and clicks Start; resolves once the music
// plays. The page's window.tapped collects the tap's batches.
export async function openPlaying(context, url) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.tapped = [];
    window.isolineAudioTap = async (audio) => {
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
  await page.goto(url);
  await page.click('#start');
  await page.waitForFunction(() => window.isolineSound !== null, null, {timeout: 60000});
  return page;
}

// Waits until the tap has recorded `frames` frames of music (sound time: on a
// loaded machine it may take longer than that in wall time).
export async function waitForTapped(page, frames) {
  await page.waitForFunction((n) => {
    const end = window.tapped.reduce((sum, b) => sum + b.samples.length / 2, window.tapped[0]?.frame ?? 0);
    return end - Math.round(window.isolineSound.startTime * 44100) >= n;
  }, frames, {timeout: 0, polling: 250});
}

// What the tap recorded from the music's first frame on: the SHA-256 of `frames`
// frames (16-bit little-endian, left first, as in a WAV file), the context frame
// where the music started, and the context frame and length of each batch.
export function tappedSummary(page, frames) {
  return page.evaluate(async (n) => {
    const startFrame = Math.round(window.isolineSound.startTime * 44100);
    const bytes = new Uint8Array(n * 4);
    let at = 0;
    for (const batch of window.tapped) {
      const skip = Math.max(0, Math.min(batch.samples.length / 2, startFrame - batch.frame)) * 4;
      const take = Math.min(batch.samples.byteLength - skip, bytes.length - at);
      if (take <= 0) continue;
      bytes.set(new Uint8Array(batch.samples.buffer, skip, take), at);
      at += take;
    }
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes.subarray(0, at)));
    return {
      bytes: at,
      sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''),
      batches: window.tapped.map((b) => ({frame: b.frame, frames: b.samples.length / 2})),
      startFrame,
    };
  }, frames);
}

// The SHA-256 of the first `frames` frames of xm2wav's render of `module`.
export async function renderedSha256(xm2wav, module, frames, scratch) {
  const wav = path.join(scratch, `${path.basename(module)}.wav`);
  execFileSync(xm2wav, [module, wav, '--seconds', String(frames / 44100)]);
  const data = await readFile(wav);
  const at = data.indexOf('data') + 8;
  return createHash('sha256').update(data.subarray(at, at + frames * 4)).digest('hex');
}
