// The page's main thread: a start click opens the sound (browsers let a page play
// only after a gesture), then stays out of the music's way. The player runs in the
// audio worklet (music-worklet.js), so nothing here needs to keep pace with it, and
// the page needs no special headers: the worklet receives the player's bytes once
// and shares no memory with this thread.
'use strict';

// Output frames per second: the player's own rate, so that the context never resamples.
const musicRate = 44100;
const params = new URLSearchParams(location.search);
const status = document.getElementById('status');
const button = document.getElementById('start');

// Fetched while the page waits for its click.
const playerBytes = params.has('nosound') ? null : fetch('isoline-music.wasm').then((response) => {
  if (!response.ok) throw new Error(`isoline-music.wasm: ${response.status}`);
  return response.arrayBuffer();
});

// What the page has started: {context, node, startTime}; the production's clock is
// the context's time since startTime. Tests read it.
window.isolineSound = null;

async function startSound() {
  // Created inside the click, which is what allows it to play.
  const context = new AudioContext({sampleRate: musicRate, latencyHint: 'playback'});
  await context.audioWorklet.addModule('music-worklet.js');
  // A test may put a node of its own between the music and the speakers.
  const output = window.isolineAudioTap ? await window.isolineAudioTap(context) : context.destination;
  const wasm = await playerBytes;
  const node = new AudioWorkletNode(context, 'isoline-music', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [2],
    processorOptions: {wasm, startFrame: 0},
  });
  // Connected at once: the worklet plays from its first call, and the song's first
  // frame must reach the speakers.
  node.connect(output);
  const messages = {};
  const started = new Promise((resolve) => { messages.started = resolve; });
  const playing = new Promise((resolve) => { messages.playing = resolve; });
  node.port.onmessage = (event) => messages['started' in event.data ? 'started' : 'playing'](event.data);
  if (!(await started).started) throw new Error('the music did not load');
  await context.resume();
  window.isolineSound = {context, node, startTime: (await playing).frame / musicRate};
}

button.addEventListener('click', () => {
  button.disabled = true;
  if (params.has('nosound')) {
    status.textContent = 'Playing without sound.';
    window.isolineSound = {context: null, node: null, startTime: 0};
    return;
  }
  status.textContent = 'Starting...';
  startSound().then(() => { status.textContent = 'Playing.'; },
                    (error) => { status.textContent = `No sound: ${error.message}`; });
});
