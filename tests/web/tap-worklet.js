// Test tap between the music and the speakers: passes its input through and
// sends what it heard to the page as 16-bit values (the music's floats are
// value / 32768, so the conversion back is exact), in batches of consecutive
// context frames, each with the context frame of its first sample. A batch ends
// early where the context's clock skipped frames, so every sample's frame is known.
// A call handed the frame of the call before (chromium does so now and then, as
// music-worklet.js says) follows on from it, as the music's does.
const batchFrames = 44100 / 2;

class IsolineTap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.batch = new Int16Array(batchFrames * 2);
    this.filled = 0;
    this.batchFrame = 0;
    this.nextFrame = null;  // the context frame the next call follows on from
  }

  send() {
    const samples = this.batch.slice(0, this.filled * 2);
    this.port.postMessage({frame: this.batchFrame, samples}, [samples.buffer]);
    this.filled = 0;
  }

  process(inputs, outputs) {
    const input = inputs[0];
    const frames = outputs[0][0].length;
    for (let c = 0; c < outputs[0].length; ++c) {
      if (input[c]) outputs[0][c].set(input[c]);
    }
    const frame = this.nextFrame === null ? currentFrame : Math.max(currentFrame, this.nextFrame);
    this.nextFrame = frame + frames;
    if (this.filled > 0 && this.batchFrame + this.filled !== frame) this.send();
    for (let i = 0; i < frames; ++i) {
      if (this.filled === 0) this.batchFrame = frame + i;
      // An input without channels is silence: nothing reached the tap.
      this.batch[2 * this.filled] = input[0] ? Math.round(input[0][i] * 32768) : 0;
      this.batch[2 * this.filled + 1] = input[1] ? Math.round(input[1][i] * 32768) : 0;
      if (++this.filled === batchFrames) this.send();
    }
    return true;
  }
}

registerProcessor('isoline-tap', IsolineTap);
