// How far two pictures of one frame are apart, by the measure the native
// backends are compared with (tests/support/frame_difference.cpp): over the red,
// green and blue of every pixel (alpha is left out: the PNGs have none), the
// mean absolute difference, the largest, and the share of pixels with a channel
// off by more than 8. Pictures are {width, height, pixels: RGBA}.
export const offBy = 8;

export function compareFrames(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`the pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const count = a.width * a.height;
  let sum = 0, off = 0, largest = 0, worst = 0;
  for (let p = 0; p < count; ++p) {
    let pixelLargest = 0;
    for (let c = 0; c < 3; ++c) {
      const e = Math.abs(a.pixels[p * 4 + c] - b.pixels[p * 4 + c]);
      sum += e;
      if (e > pixelLargest) pixelLargest = e;
    }
    if (pixelLargest > offBy) ++off;
    if (pixelLargest > largest) {
      largest = pixelLargest;
      worst = p;
    }
  }
  return {mean: sum / (count * 3), largest, shareOff: off / count, worstX: worst % a.width,
          worstY: Math.floor(worst / a.width)};
}

// The difference of each channel times 8, for a person to look at.
export function differenceImage(a, b) {
  const pixels = new Uint8Array(a.pixels.length);
  for (let k = 0; k < pixels.length; ++k) {
    pixels[k] = (k & 3) === 3 ? 255 : Math.min(255, Math.abs(a.pixels[k] - b.pixels[k]) * 8);
  }
  return {width: a.width, height: a.height, pixels};
}
