// The music player on the browser's audio rendering thread. The page hands over
// the player compiled to WebAssembly (isoline-music.wasm); every render quantum
// plays the next frames of the player's ring and then refills the blocks that have
// finished playing, as the production's audio thread does after each poll. Nothing
// here waits for the page: a hidden tab or a slow frame on the main thread does not
// reach this thread, so the sound stays in step with the context's clock, and it
// shares no memory with the page, so the page needs no cross-origin isolation.

// The module's one import: memory growth needs no answer here, since the view of
// the memory is made again whenever a call has grown it (the old buffer is then
// detached and the memory has a new one).
const imports = {env: {emscripten_notify_memory_growth() {}}};

class IsolineMusic extends AudioWorkletProcessor {
  // options.processorOptions: {wasm: the module's bytes, startFrame: output frame to start at}.
  // Messages to the page: {started} once the player is set up, {playing, frame} at the
  // second render call with the context frame of the song's first frame.
  constructor(options) {
    super(options);
    const {wasm, startFrame = 0} = options.processorOptions;
    const instance = new WebAssembly.Instance(new WebAssembly.Module(wasm), imports);
    this.player = instance.exports;
    this.player._initialize();
    this.started = this.player.webMusicStart(startFrame) === 1;
    this.left = this.player.webMusicLeft() / 4;  // in floats
    this.right = this.player.webMusicRight() / 4;
    this.heap = new Float32Array(this.player.memory.buffer);
    this.port.postMessage({started: this.started});
    this.nextFrame = null;   // the context frame the music's next frame belongs to
    this.firstFrames = 0;    // the frames the first call played, until the second call
    // 'stop' from the page ends the node: the next call is its last.
    this.stopped = false;
    this.port.onmessage = (event) => { if (event.data === 'stop') this.stopped = true; };
  }

  process(inputs, outputs) {
    if (this.stopped) return false;
    const [left, right] = outputs[0];
    const frames = left.length;
    // The context frame of this call. Chromium may hand a node's first call a frame
    // from before the node was made (seen by 10 ms to a second when the page's thread
    // was held while the worklet's script loaded), so the song's first frame is taken
    // as the one the first call's frames lead up to the second call's. Now and then,
    // on a loaded machine, a later call is handed the frame of the call before (the
    // clock was not moved on for it): a frame before the one this call must follow on
    // from is that one.
    const frame = this.nextFrame === null ? currentFrame : Math.max(currentFrame, this.nextFrame);
    if (this.nextFrame === null) {
      this.firstFrames = frames;
    } else if (this.firstFrames > 0) {
      // The production's clock starts at the song's first frame.
      this.port.postMessage({playing: true, frame: frame - this.firstFrames});
      this.firstFrames = 0;
    } else if (frame > this.nextFrame) {
      // Frames the context's clock passed without a call (its thread fell behind):
      // the music moves on by as many, and stays the song at the context's frame.
      this.player.webMusicSkip(frame - this.nextFrame);
    }
    this.nextFrame = frame + frames;
    this.player.webMusicRender(frames);
    if (this.heap.buffer !== this.player.memory.buffer) this.heap = new Float32Array(this.player.memory.buffer);
    left.set(this.heap.subarray(this.left, this.left + frames));
    if (right) right.set(this.heap.subarray(this.right, this.right + frames));
    return true;
  }
}

registerProcessor('isoline-music', IsolineMusic);
