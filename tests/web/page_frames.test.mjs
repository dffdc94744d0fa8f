// The page's frames in real headless chromium (WebGL 2 on swiftshader) against
// the native build's at the same production times: isoline-capture's GL ES 3
// backend on Mesa and its GL 1.1 default. Settings (tests/web/CMakeLists.txt):
// ISOLINE_PAGE_DIR, the built page; ISOLINE_CAPTURE, the native isoline-capture;
// ISOLINE_FRAMES_OUT, where every frame and difference image is left for a
// person to look at (TIME-web.png, TIME-gl11/ and TIME-gles3/ with the native
// frame, TIME-web-R-difference.png: each channel's difference times 8, and
// table.txt).
import {test, before} from 'node:test';
import assert from 'node:assert/strict';
import {mkdir, writeFile} from 'node:fs/promises';
import {cpus} from 'node:os';
import path from 'node:path';
import {servedPage} from './harness.mjs';
import {openCapture, pageFrame, nativeFrame, inParallel, hundredths} from './captured_frames.mjs';
import {compareFrames, differenceImage} from './frame_difference.mjs';
import {writePng} from './png.mjs';

const fps = 5;
const out = process.env.ISOLINE_FRAMES_OUT;

// Production seconds (on the 5 frames/s grid) and what the frame shows: every
// scene the tracks draw and every text page (the frames tests/frames pins), the
// frames where the native backends were found furthest apart, and the page's own
// worst frames over the whole run (bench/web/page_difference.mjs).
const chosen = [
  [2, 'scene 4 under the black overlay'],
  [6, 'page 0 over scene 4'],
  [9, "scene 4's field object fading in, page 0 flying out"],
  [20, 'scene 4: the field object, spokes, panels and sparks'],
  [29.2, 'the white overlay over scenes 4 and 14'],
  [35, 'the curve pieces (scene 14) over scene 4'],
  [43.4, 'the white overlay just before the cut to scene 9'],
  [48, 'page 1 in its light sweep over scene 9'],
  [64, 'scene 8 through the render-to-texture square'],
  [65.4, "scene 8: the natives' one pixel most apart, a silhouette's edge"],
  [75, "page 2 over scene 9's panels"],
  [87, 'the black overlay at the cut into scene 6'],
  [90, 'scene 6: captured backdrop and sparks'],
  [106, 'scene 10: two captures, branch fans, alpha-wave panels'],
  [108, 'page 3 in its light sweep over scene 10'],
  [114.2, "page 4's text over scene 9's cubes: the page's largest mean difference over the run"],
  [120.4, "a text page over scene 9: the natives' largest mean difference"],
  [127.2, "scene 9's sphere-mapped cubes: the page's largest share of pixels off over the run"],
  [128, "scene 9: the natives' largest share off, clamped textures' edges"],
  [132, 'page 4 over scene 9'],
  [150, 'scene 3: captured backdrop, curve pieces, tiles, sparks'],
  [155.8, 'page 5 in its light sweep over scene 3'],
  [164, 'scene 14 again over scene 3'],
  [173.6, 'the last frame, the closing black hold beginning'],
];

// Measured here (swiftshader in chromium 156 against Mesa's llvmpipe), over the
// whole run at 5 frames a second: against GL ES 3 a mean of 0.55, at most 1.90 in
// a frame (114.2 s) and 6.9 % of its pixels off by more than 8 (127.2 s); against
// GL 1.1, which adds GL_CLAMP's border, 0.56, 2.00 and 7.5 %. Over these frames the
// mean is 0.62 and 0.64. Nearly all of it is texture sampling without mipmaps,
// where a minified high-contrast texture (the sphere-mapped cubes and panels, the
// captured backdrops) turns the rasterisers' slightly different texture
// coordinates into other texels; the largest channel differences (up to 254) are
// single pixels on silhouettes and sparks that fall the other way. The bounds sit
// a little above the worst frame, and the set's mean above its own, which a shift
// of every frame would pass frame by frame.
const bounds = {
  gles3: {mean: 2.2, shareOff: 0.076, wholeMean: 0.7},
  gl11: {mean: 2.3, shareOff: 0.083, wholeMean: 0.72},
};

const served = servedPage(process.env.ISOLINE_PAGE_DIR);

before(async () => {
  await mkdir(out, {recursive: true});
});

function row(cells) {
  return cells.map((c, k) => String(c).padStart(k === 0 ? 6 : 9)).join(' ');
}

test("the page's frames match the native GL ES 3 and GL 1.1 frames at the same times", async (t) => {
  // The native frames are made meanwhile, a few at a time.
  const natives = inParallel(chosen.flatMap(([s]) => [[s, 'gles3'], [s, 'gl11']]), Math.max(2, cpus().length >> 1),
                             ([s, renderer]) => nativeFrame(process.env.ISOLINE_CAPTURE, renderer, s, fps, out));
  const context = await served.browser.newContext();
  const web = [];
  try {
    const page = await openCapture(context, served.site.url);
    for (const [s] of chosen) web.push(await pageFrame(page, s, fps));
  } finally {
    await context.close();
  }
  const native = await natives;

  const lines = [row(['s', 'gles3', 'max', 'off>8 %', 'gl11', 'max', 'off>8 %']) + '   shows'];
  const results = [];
  for (const [k, [s, shows]] of chosen.entries()) {
    const [gles3, gl11] = [native[2 * k], native[2 * k + 1]];
    const d = {gles3: compareFrames(web[k], gles3), gl11: compareFrames(web[k], gl11)};
    results.push({s, shows, d});
    await writePng(path.join(out, `${hundredths(s)}-web.png`), web[k]);
    await writePng(path.join(out, `${hundredths(s)}-web-gles3-difference.png`), differenceImage(web[k], gles3));
    await writePng(path.join(out, `${hundredths(s)}-web-gl11-difference.png`), differenceImage(web[k], gl11));
    lines.push(row([s, d.gles3.mean.toFixed(4), d.gles3.largest, (d.gles3.shareOff * 100).toFixed(3),
                    d.gl11.mean.toFixed(4), d.gl11.largest, (d.gl11.shareOff * 100).toFixed(3)]) + `   ${shows}`);
  }
  const whole = (renderer, key) => results.reduce((sum, r) => sum + r.d[renderer][key], 0) / results.length;
  lines.push(row(['all', whole('gles3', 'mean').toFixed(4), Math.max(...results.map((r) => r.d.gles3.largest)),
                  (whole('gles3', 'shareOff') * 100).toFixed(3), whole('gl11', 'mean').toFixed(4),
                  Math.max(...results.map((r) => r.d.gl11.largest)), (whole('gl11', 'shareOff') * 100).toFixed(3)]));
  await writeFile(path.join(out, 'table.txt'), lines.join('\n') + '\n');
  for (const line of lines) t.diagnostic(line);

  for (const renderer of ['gles3', 'gl11']) {
    assert.ok(whole(renderer, 'mean') <= bounds[renderer].wholeMean,
              `over every frame against ${renderer}: mean ${whole(renderer, 'mean').toFixed(4)}`);
  }
  for (const {s, shows, d} of results) {
    for (const renderer of ['gles3', 'gl11']) {
      const what = `${s} s (${shows}) against ${renderer}: see ${out}/${hundredths(s)}-web-${renderer}-difference.png`;
      assert.ok(d[renderer].mean <= bounds[renderer].mean, `${what}: mean ${d[renderer].mean.toFixed(4)}`);
      assert.ok(d[renderer].shareOff <= bounds[renderer].shareOff,
                `${what}: ${(d[renderer].shareOff * 100).toFixed(3)} % of the pixels off by more than 8`);
    }
  }
});
