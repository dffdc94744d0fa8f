// Test tap between the music and the speakers: passes its input through and
// sends what it heard to the page, as 16-bit values (the music's floats are
// value / 32768, so the conversion back is exact), with the context frame of each
// batch's first sample so that a gap or a pause in the graph shows.
const batchFrames = 44100 / 2;

class IsolineTap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.batch = new Int16Array(batchFrames * 2);
    this.filled = 0;
    this.batchFrame = 0;
  }

  process(inputs, outputs) {
    const input = inputs[0];
    const frames = outputs[0][0].length;
    for (let c = 0; c < outputs[0].length; ++c) {
      if (input[c]) outputs[0][c].set(input[c]);
    }
    if (this.filled === 0) this.batchFrame = currentFrame;
    for (let i = 0; i < frames; ++i) {
      // An input without channels is silence: the music stopped reaching the tap.
      this.batch[2 * this.filled] = input[0] ? Math.round(input[0][i] * 32768) : 0;
      this.batch[2 * this.filled + 1] = input[1] ? Math.round(input[1][i] * 32768) : 0;
      if (++this.filled === batchFrames) {
        this.port.postMessage({frame: this.batchFrame, samples: this.batch}, [this.batch.buffer]);
        this.batch = new Int16Array(batchFrames * 2);
        this.filled = 0;
        this.batchFrame = currentFrame + i + 1;
      }
    }
    return true;
  }
}

registerProcessor('isoline-tap', IsolineTap);
