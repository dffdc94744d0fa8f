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
  // first render call with the context frame of the song's first frame.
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
    this.nextFrame = null;  // the context frame the music's next frame belongs to
    // 'stop' from the page ends the node: the next call is its last.
    this.stopped = false;
    this.port.onmessage = (event) => { if (event.data === 'stop') this.stopped = true; };
  }

  process(inputs, outputs) {
    if (this.stopped) return false;
    const [left, right] = outputs[0];
    const frames = left.length;
    if (this.nextFrame === null) {
      // The context frame of the song's first frame: the production's clock starts here.
      this.nextFrame = currentFrame;
      this.port.postMessage({playing: true, frame: currentFrame});
    }
    // The context frame of this call. Now and then, on a loaded machine, chromium
    // hands a call the frame of the call before (its clock was not moved on for that
    // call): a frame before the one this call must follow on from is that one.
    const frame = Math.max(currentFrame, this.nextFrame);
    // Frames the context's clock passed without a call (its thread fell behind):
    // the music moves on by as many, and stays the song at the context's frame.
    if (frame > this.nextFrame) this.player.webMusicSkip(frame - this.nextFrame);
    this.nextFrame = frame + frames;
    this.player.webMusicRender(frames);
    if (this.heap.buffer !== this.player.memory.buffer) this.heap = new Float32Array(this.player.memory.buffer);
    left.set(this.heap.subarray(this.left, this.left + frames));
    if (right) right.set(this.heap.subarray(this.right, this.right + frames));
    return true;
  }
}

registerProcessor('isoline-music', IsolineMusic);
