// The page's main thread: the page's flow around the production. It asks the
// full-screen question (the answer's click is the gesture that lets the page go full
// screen and play sound), starts the production (isoline.wasm, the shell's run with
// the canvas as its window) and the music beside it in the audio worklet
// (music-worklet.js), draws one frame per animation frame, and shows the end card.
//
// The production's clock is the page's (isolineClock below): it follows the audio
// context's time, so that the picture shows what is heard whatever the page does (a
// hidden tab draws nothing, and the next frame is where the sound is by then), and
// it holds still while a run is being set up, so that its first frame is its start.
// With ?nosound it follows performance.now().
//
// window.isoline is what tests and benchmarks read (the page's contract): phase,
// frames, time, error, soundTime(), stats, and in ?capture mode ready and
// captureFrame(seconds, fps).
'use strict';

// Output frames per second: the player's own rate, so that the context never resamples.
const musicRate = 44100;
const captureWidth = 640;
const captureHeight = 480;
const params = new URLSearchParams(location.search);
const quick = {capture: params.has('capture'), sound: !params.has('nosound') && !params.has('capture')};
const element = (id) => document.getElementById(id);

const isoline = {
  phase: 'starting',  // 'question' | 'starting' | 'playing' | 'ended' | 'failed'
  frames: 0,          // frames drawn since the viewer started the production (or played it again)
  time: 0,            // production time, in seconds, of the last frame drawn
  error: null,        // what went wrong, when failed
  soundTime: () => null,  // the music's position in seconds, from the audio context; null without it
};
window.isoline = isoline;

// What the page has started of the sound: {context, node, startTime}, the context
// time of the song's first frame. The sound tests read it.
window.isolineSound = null;

// ---- The clock (milliseconds), read by the production at every step

// It never goes back: the production counts its time from a reading of it, and the
// audio context's output latency, which the sound's source takes off, may change.
const clock = {
  held: 0,        // what it reads while held, and where it goes on from
  source: null,   // () => seconds, while it runs
  from: 0,        // the source's reading at which it reads `held`
  last: 0,        // the latest reading
  frame: null,    // the reading taken for the animation frame being drawn
  now() {
    const reading = this.source ? this.held + (this.source() - this.from) * 1000 : this.held;
    this.last = Math.max(this.last, reading);
    return this.last;
  },
  hold() { this.held = this.now(); this.source = null; },
  run(source, from) { this.source = source; this.from = from; },
};

// ---- Messages and failure

let lastMessage = null;

function fail(text) {
  if (isoline.phase === 'failed') return;
  isoline.phase = 'failed';
  isoline.error = text;
  stopSound();
  for (const id of ['question', 'gesture', 'endcard']) element(id).hidden = true;
  const box = element('message');
  box.textContent = text;
  box.hidden = false;
}

// What a throw out of the module means: its exit (platformExit), or a fault.
function failedWith(error) {
  if (error && error.name === 'ExitStatus') {
    return lastMessage ? lastMessage : `The production stopped (status ${error.status}).`;
  }
  return `The production failed: ${error && error.message ? error.message : error}`;
}

// The production's loader (isoline.js), with the three functions platform/web
// calls; `module` is the production once loaded.
let module = null;
const production = createIsoline({
  isolineClock: () => (clock.frame !== null ? clock.frame : clock.now()),
  isolineMessage: (text, caption) => { lastMessage = caption && caption !== 'ERROR' ? `${caption}: ${text}` : text; },
  isolineExit: () => {},
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
}).then((loaded) => {
  module = loaded;
  return loaded;
});

// Fetched while the page waits for its answer; never with ?nosound or ?capture.
const playerBytes = quick.sound ? fetch('isoline-music.wasm').then((response) => {
  if (!response.ok) throw new Error(`isoline-music.wasm: ${response.status}`);
  return response.arrayBuffer();
}) : null;

// ---- The sound

let audio = null;  // {context, output: Promise of the node the music plays into}
// {node, firstFrame: the context frame of its first frame, start: its production second,
// latency: the output's, in seconds}
let music = null;

// Made inside the viewer's gesture, which is what lets it play; the worklet's
// script is loaded while the production is set up.
function openSound() {
  if (audio) {
    audio.context.resume();
    return;
  }
  const context = new AudioContext({sampleRate: musicRate, latencyHint: 'playback'});
  context.resume();
  // A test may put a node of its own between the music and the speakers.
  const output = context.audioWorklet.addModule('music-worklet.js')
    .then(() => (window.isolineAudioTap ? window.isolineAudioTap(context) : context.destination));
  audio = {context, output};
}

// The context's time of the sound being heard now, in seconds: its time less the
// output's latency, read once a run (chromium may take the audio graph's lock to
// read it, which the audio thread had better not find held).
function heardTime() {
  return audio.context.currentTime - (music ? music.latency : 0);
}

// Starts the music at production clock unit `start`; resolves with the context
// frame of its first frame once the worklet plays it.
async function startMusic(start) {
  const output = await audio.output;
  const node = new AudioWorkletNode(audio.context, 'isoline-music', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [2],
    processorOptions: {wasm: await playerBytes, startFrame: start * (musicRate / 100)},
  });
  // Connected at once: the worklet plays from its first call, and the song's first
  // frame must reach the speakers.
  node.connect(output);
  const started = new Promise((resolve) => {
    node.port.onmessage = (event) => {
      if ('started' in event.data && !event.data.started) resolve(null);
      if ('playing' in event.data) resolve(event.data.frame);
    };
  });
  const firstFrame = await started;
  if (firstFrame === null) throw new Error('the music did not load');
  music = {node, firstFrame, start: start / 100, latency: audio.context.outputLatency || 0};
  window.isolineSound = {context: audio.context, node, startTime: firstFrame / musicRate};
  isoline.soundTime = () => (music ? music.start + Math.max(0, heardTime() - music.firstFrame / musicRate) : null);
  return firstFrame;
}

function stopSound() {
  if (!music) return;
  music.node.port.postMessage('stop');
  music.node.disconnect();
  music = null;
  isoline.soundTime = () => null;
}

// Resolves once the audio context runs: at once where the page may play sound
// without a gesture (the question's answer was one), else at the viewer's first
// click or key.
async function soundAllowed() {
  if (audio.context.state === 'running') return;
  await Promise.race([audio.context.resume(), new Promise((resolve) => setTimeout(resolve, 300))]);
  if (audio.context.state === 'running') return;
  const box = element('gesture');
  box.hidden = false;
  await new Promise((resolve) => {
    const go = () => {
      removeEventListener('pointerdown', go, true);
      removeEventListener('keydown', go, true);
      audio.context.resume().then(resolve);
    };
    addEventListener('pointerdown', go, true);
    addEventListener('keydown', go, true);
  });
  box.hidden = true;
}

// ---- The runs

let options = null;      // the address's options (web/page_options.h), from the module
let fullscreen = false;  // the viewer's answer, or ?fullscreen

function requestFullscreen() {
  const root = document.documentElement;
  if (!document.fullscreenElement && root.requestFullscreen) root.requestFullscreen().catch(() => {});
}

// With ?fullscreen the page asks for full screen at the viewer's first click or key
// (not Escape, which ends the run); the production plays in the page until then.
function fullscreenAtFirstGesture() {
  const go = (event) => {
    if (event.type === 'keydown' && event.key === 'Escape') return;
    removeEventListener('pointerdown', go, true);
    removeEventListener('keydown', go, true);
    if (isoline.phase === 'playing' || isoline.phase === 'starting') requestFullscreen();
  };
  addEventListener('pointerdown', go, true);
  addEventListener('keydown', go, true);
}

// Lets the page show what changed before the module holds the thread.
function painted() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// Starts the clock at the run's start: from the song's first frame with sound, from now without.
async function runFrom(start) {
  if (quick.sound) {
    await soundAllowed();
    const firstFrame = await startMusic(start);
    clock.run(heardTime, firstFrame / musicRate);
  } else {
    clock.run(() => performance.now() / 1000, performance.now() / 1000);
  }
  isoline.phase = 'playing';
  requestAnimationFrame(drawFrame);
}

async function begin() {
  isoline.phase = 'starting';
  element('question').hidden = true;
  await painted();
  await production;
  // The worklet's script is loaded before the set-up holds the page's thread:
  // chromium's audio clock is not handed on to a worklet that is still loading then,
  // and the music's first call would be given a frame a second old.
  if (quick.sound) await audio.output;
  clock.hold();
  if (!module._webBegin(fullscreen ? 1 : 0)) throw new Error(lastMessage || 'the production could not begin');
  await runFrom(options.start);
}

async function playAgain() {
  element('endcard').hidden = true;
  isoline.phase = 'starting';
  isoline.frames = 0;
  if (fullscreen) requestFullscreen();
  if (quick.sound) openSound();
  clock.hold();
  module._webRestart(0);
  await runFrom(0);
}

function end() {
  isoline.phase = 'ended';
  stopSound();
  clock.hold();
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  element('endcard').hidden = false;
  element('again').focus();
}

// ---- The frames

const stats = {shownAt: 0, frames: 0, stepMs: 0};

function showStats(now, stepMs) {
  isoline.stats.push({time: isoline.time, stepMs});
  stats.frames += 1;
  stats.stepMs += stepMs;
  if (now - stats.shownAt < 500) return;
  const box = element('stats');
  const seconds = (now - stats.shownAt) / 1000;
  box.textContent = `${(stats.frames / seconds).toFixed(1)} frames/s, main thread ${
    (stats.stepMs / stats.frames).toFixed(1)} ms a frame`;
  box.hidden = false;
  Object.assign(stats, {shownAt: now, frames: 0, stepMs: 0});
}

function drawFrame(now) {
  if (isoline.phase !== 'playing') return;
  clock.frame = clock.now();
  let verdict;
  const began = performance.now();
  try {
    verdict = module._webStep();
  } catch (error) {
    clock.frame = null;
    fail(failedWith(error));
    return;
  }
  const stepMs = performance.now() - began;
  const time = module._webNow() / 100;
  clock.frame = null;
  if (verdict === 0) {
    isoline.frames += 1;
    isoline.time = time;
    if (options.stats) showStats(now, stepMs);
    requestAnimationFrame(drawFrame);
  } else if (verdict === 2 && options.loop) {
    // The production's end with ?loop: the next run begins at once, no end card between.
    stopSound();
    isoline.phase = 'starting';
    clock.hold();
    module._webRestart(0);
    runFrom(0).catch((error) => fail(failedWith(error)));
  } else {
    end();
  }
}

// A hidden page gets no animation frames while its sound plays on; it still gets a
// timer about once a second, which takes the step that ends the run (or starts the
// next with ?loop) once the production's end has passed.
setInterval(() => {
  if (isoline.phase === 'playing' && document.hidden && module._webNow() >= module._webProductionEnd()) {
    drawFrame(performance.now());
  }
}, 1000);

// ---- Capture mode: frames on request, nothing else

// Set up at once, so that a test may wait for it from the page's first moment.
if (quick.capture) {
  isoline.ready = production.then(readOptions).then(() => {
    if (isoline.phase === 'failed') throw new Error(isoline.error);
    clock.hold();
    if (!module._webBegin(0)) throw new Error(lastMessage || 'the production could not begin');
    isoline.phase = 'playing';
  });
  isoline.ready.catch((error) => fail(error.message));
  isoline.captureFrame = async (seconds, fps = 60) => {
    await isoline.ready;
    const time = Math.round(seconds * 100);
    const pointer = module._webCaptureFrame(time, fps);
    if (!pointer) {
      throw new RangeError(`captureFrame(${seconds}, ${fps}): seconds from 0 to before ${
        module._webProductionEnd() / 100}, fps a whole number from 1 to 1000`);
    }
    return module.HEAPU8.slice(pointer, pointer + captureWidth * captureHeight * 4);
  };
}

// ---- The question

function ask() {
  isoline.phase = 'question';
  const box = element('question');
  box.hidden = false;
  element('yes').focus();
  const answer = (yes) => {
    removeEventListener('keydown', onKey, true);
    fullscreen = yes;
    if (yes) requestFullscreen();
    if (quick.sound) openSound();
    begin().catch((error) => fail(failedWith(error)));
  };
  // Return picks Yes and Escape picks No, as a keyboard user expects of the box.
  const onKey = (event) => {
    if (event.key !== 'Enter' && event.key !== 'Escape') return;
    event.preventDefault();
    answer(event.key === 'Enter');
  };
  addEventListener('keydown', onKey, true);
  element('yes').addEventListener('click', () => answer(true), {once: true});
  element('no').addEventListener('click', () => answer(false), {once: true});
}

element('again').addEventListener('click', () => {
  if (isoline.phase === 'ended') playAgain().catch((error) => fail(failedWith(error)));
});

// ---- The start: the address read by the production's own rules first

// The address's options, or a failure that names what is wrong with it.
function readOptions() {
  if (options) return options;
  const read = JSON.parse(module.ccall('webReadOptions', 'string', ['string'], [location.search]));
  if (read.error) {
    fail(`This page's address has a bad option: ${read.error}.`);
    return null;
  }
  options = read;
  if (options.stats) isoline.stats = [];
  return options;
}

production.then(() => {
  if (!readOptions() || options.capture) return;  // capture mode goes on from isoline.ready (above)
  if (options.screen === 'ask') {
    ask();
  } else {
    fullscreen = options.screen === 'fullscreen';
    if (fullscreen) fullscreenAtFirstGesture();
    if (quick.sound) openSound();
    begin().catch((error) => fail(failedWith(error)));
  }
}, (error) => fail(`The production could not be loaded: ${error && error.message ? error.message : error}`));
