// What the page's flow and picture tests share, beside harness.mjs: the page's state
// as one object, waits on it, and the canvas's pixels read where the page draws them.
import {chromium} from 'playwright-core';
import {chromiumPath} from './harness.mjs';

// Headless chromium as a viewer's browser would be: sound only after a gesture.
export function launchStrict() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'],
  });
}

// window.isoline and the boxes the viewer sees.
export function pageState(page) {
  return page.evaluate(() => {
    const shown = (id) => !document.getElementById(id).hidden;
    const {phase, frames, time, error} = window.isoline;
    return {
      phase, frames, time, error,
      soundTime: window.isoline.soundTime(),
      fullscreen: document.fullscreenElement !== null,
      question: shown('question'), endcard: shown('endcard'), message: shown('message'), gesture: shown('gesture'),
      messageText: document.getElementById('message').textContent,
    };
  });
}

// Waits until the page plays and has drawn more than `frames` frames.
export async function waitForFrames(page, frames = 3) {
  await page.waitForFunction((n) => window.isoline.phase === 'playing' && window.isoline.frames > n, frames,
                             {timeout: 60000});
}

export async function waitForPhase(page, phase, timeout = 30000) {
  await page.waitForFunction((p) => window.isoline.phase === p, phase, {timeout});
}

// The canvas's drawing buffer as the page drew it, read in the animation frame right
// after the page's own (before the browser shows and may clear it): its size and the
// share of its pixels that are not black.
export function canvasPicture(page) {
  return page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const canvas = document.getElementById('picture');
      const gl = canvas.getContext('webgl2');
      const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
      gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      resolve({width: gl.drawingBufferWidth, height: gl.drawingBufferHeight, nonBlack: nonBlackShare(pixels),
               cssWidth: canvas.getBoundingClientRect().width, cssHeight: canvas.getBoundingClientRect().height,
               ratio: devicePixelRatio});
    });
    function nonBlackShare(rgba) {
      let lit = 0;
      for (let k = 0; k < rgba.length; k += 4) if (rgba[k] + rgba[k + 1] + rgba[k + 2] > 30) lit += 1;
      return lit / (rgba.length / 4);
    }
  }));
}

// The share of an RGBA frame's pixels that are not black.
export function nonBlackShare(rgba) {
  let lit = 0;
  for (let k = 0; k < rgba.length; k += 4) if (rgba[k] + rgba[k + 1] + rgba[k + 2] > 30) lit += 1;
  return lit / (rgba.length / 4);
}

// captureFrame's bytes, carried out of the page as base64.
export async function capturedFrame(page, seconds, fps) {
  const base64 = await page.evaluate(async ([s, f]) => {
    const bytes = await window.isoline.captureFrame(s, f);
    let text = '';
    for (let k = 0; k < bytes.length; k += 32768) text += String.fromCharCode(...bytes.subarray(k, k + 32768));
    return btoa(text);
  }, [seconds, fps]);
  return Buffer.from(base64, 'base64');
}
