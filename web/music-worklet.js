// The music player on the browser's audio rendering thread. The page hands over
// the player compiled to WebAssembly (isoline-music.wasm); every render quantum
// plays the next frames of the player's ring and then refills the blocks that have
// finished playing, as the production's audio thread does after each poll. Nothing
// here waits for the page: a hidden tab or a slow frame on the main thread does not
// reach this thread, so the sound stays in step with the context's clock.

// The module's one import: memory growth needs no answer here, since the channel
// buffers are looked up again after every call that may have grown the memory.
const imports = {env: {emscripten_notify_memory_growth() {}}};

class IsolineMusic extends AudioWorkletProcessor {
  // options.processorOptions: {wasm: the module's bytes, startFrame: output frame to start at}.
  constructor(options) {
    super(options);
    const {wasm, startFrame = 0} = options.processorOptions;
    const instance = new WebAssembly.Instance(new WebAssembly.Module(wasm), imports);
    this.player = instance.exports;
    this.player._initialize();
    this.started = this.player.webMusicStart(startFrame) === 1;
    this.left = this.player.webMusicLeft();
    this.right = this.player.webMusicRight();
    this.port.postMessage({started: this.started});
    this.nextFrame = null;  // the context frame the music's next frame belongs to
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const frames = left.length;
    if (this.nextFrame === null) {
      // The context frame of the song's first frame: the production's clock starts here.
      this.nextFrame = currentFrame;
      this.port.postMessage({playing: true, frame: currentFrame});
    }
    // Frames the context's clock passed without a call (its thread fell behind):
    // the music moves on by as many, and stays the song at the context's frame.
    if (currentFrame > this.nextFrame) this.player.webMusicSkip(currentFrame - this.nextFrame);
    this.nextFrame = currentFrame + frames;
    this.player.webMusicRender(frames);
    const heap = new Float32Array(this.player.memory.buffer);
    left.set(heap.subarray(this.left / 4, this.left / 4 + frames));
    if (right) right.set(heap.subarray(this.right / 4, this.right / 4 + frames));
    return true;
  }
}

registerProcessor('isoline-music', IsolineMusic);
