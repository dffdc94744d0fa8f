// What a CPU profile of the page's main thread (the DevTools protocol's sampling
// profiler) says about each frame: every sample placed in the frame whose step it
// fell in, and each frame's time split into the WebGL calls (the browser's native
// bindings: most only queue commands for the GPU process, a few wait for it), the
// WebAssembly, the JavaScript and the garbage collector.

// The page-side half: run in the page before its scripts (addInitScript). Every
// animation frame callback runs inside a function named isolineBenchFrame, and
// those that draw a frame of the production are timed, in performance.now()
// milliseconds, into window.benchFrames as begin, end pairs; window.benchMarker(ms)
// runs a function of that name for `ms` and returns when it began and ended. Both
// set the profile's clock against the page's.
export function timeFramesInPage() {
  window.benchFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request(function isolineBenchFrame(now) {
    const frames = window.isoline?.frames;
    const begin = performance.now();
    try {
      callback(now);
    } finally {
      if (window.isoline && window.isoline.frames !== frames) window.benchFrames.push(begin, performance.now());
    }
  });
  window.benchMarker = function isolineBenchMarker(ms) {
    const begin = performance.now();
    while (performance.now() < begin + ms);
    return [begin, performance.now()];
  };
}

// The page-side half of a count of the WebGL calls that may wait for the GPU
// process (a reply it must send back, or a copy of data): calls and milliseconds by
// call (getParameter by its parameter), into window.benchWaits. The clock's 0.1 ms
// steps are fine for waits of milliseconds.
export function countWaitsInPage() {
  window.benchWaits = {};
  const proto = WebGL2RenderingContext.prototype;
  const constants = {};
  for (const name of Object.getOwnPropertyNames(WebGL2RenderingContext)) {
    if (typeof WebGL2RenderingContext[name] === 'number') constants[WebGL2RenderingContext[name]] ??= name;
  }
  for (const name of ['getParameter', 'getError', 'readPixels', 'getBufferSubData', 'finish', 'bufferData',
                      'clientWaitSync', 'getSyncParameter']) {
    const call = proto[name];
    proto[name] = function (...args) {
      const key = name === 'getParameter' ? `getParameter(${constants[args[0]] ?? args[0]})` : name;
      const begin = performance.now();
      try {
        return call.apply(this, args);
      } finally {
        const count = window.benchWaits[key] ??= {calls: 0, ms: 0};
        count.calls += 1;
        count.ms += performance.now() - begin;
      }
    };
  }
}

function kindOf(node, glNames) {
  const {functionName, url} = node.callFrame;
  if (functionName === '(garbage collector)') return 'gc';
  if (!url && glNames.has(functionName)) return 'gl';
  if (url.startsWith('wasm://') || url.endsWith('.wasm') || /^\$|wasm-function/.test(functionName)) return 'wasm';
  if (url) return 'js';
  return 'other';  // (program), (idle), the browser's own natives
}

// profile: Profiler.stop's; glNames: the WebGL 2 context's method names;
// frameWindows: window.benchFrames; marker: benchMarker's [begin, end], run while
// profiling. Returns per frame {gl, wasm, js, gc, other} in milliseconds, the whole
// run's totals by kind, and the functions with the most self time inside frames.
export function framesOfProfile(profile, glNames, frameWindows, marker) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  // Each sample's time on the profile's clock (microseconds) and how long it stands
  // for: until the next one.
  const stamps = new Float64Array(profile.samples.length);
  for (let k = 0, t = profile.startTime; k < stamps.length; ++k) stamps[k] = t += profile.timeDeltas[k];
  const duration = (k) => (k + 1 < stamps.length ? stamps[k + 1] - stamps[k] : 0) / 1000;

  // The marker's samples bound the clocks' offset (profile ms = page ms + offset):
  // each fell between its begin and end. Within those bounds the offset is the one
  // that puts most samples taken inside a frame callback inside a frame's step and
  // fewest idle ones there; the sampler may run late on busy cores, which widens
  // the marker's bounds but not this.
  const markerSamples = [];
  profile.samples.forEach((id, k) => {
    if (byId.get(id).callFrame.functionName === 'isolineBenchMarker') markerSamples.push(stamps[k] / 1000);
  });
  if (markerSamples.length < 2) throw new Error('the marker is not in the profile');
  const low = markerSamples[markerSamples.length - 1] - marker[1] - 0.2;
  const high = markerSamples[0] - marker[0] + 0.2;
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const inCallback = new Map();
  const isInCallback = (id) => {
    if (!inCallback.has(id)) {
      const up = parent.get(id);
      inCallback.set(id, byId.get(id).callFrame.functionName === 'isolineBenchFrame' ||
                         (up !== undefined && isInCallback(up)));
    }
    return inCallback.get(id);
  };
  const sampleKind = new Int8Array(stamps.length);  // 1 in a callback, -1 idle, 0 else
  profile.samples.forEach((id, k) => {
    sampleKind[k] = isInCallback(id) ? 1 : byId.get(id).callFrame.functionName === '(idle)' ? -1 : 0;
  });
  const score = (offset) => {
    let sum = 0;
    for (let k = 0, f = 0; k < stamps.length && f < frameWindows.length; ++k) {
      const t = stamps[k] / 1000 - offset;
      while (f < frameWindows.length && frameWindows[f + 1] < t) f += 2;
      if (f < frameWindows.length && frameWindows[f] <= t) sum += sampleKind[k];
    }
    return sum;
  };
  let offset = (low + high) / 2, best = -Infinity;
  for (let candidate = low; candidate <= high; candidate += 0.05) {
    const s = score(candidate);
    if (s > best) [best, offset] = [s, candidate];
  }

  const frames = [];
  for (let f = 0; f < frameWindows.length; f += 2) {
    frames.push({begin: (frameWindows[f] + offset) * 1000, end: (frameWindows[f + 1] + offset) * 1000,
                 gl: 0, wasm: 0, js: 0, gc: 0, other: 0});
  }
  const whole = {gl: 0, wasm: 0, js: 0, gc: 0, other: 0};
  const functions = new Map();
  let f = 0;
  profile.samples.forEach((id, k) => {
    const node = byId.get(id);
    if (node.callFrame.functionName === '(idle)') return;
    const kind = kindOf(node, glNames);
    whole[kind] += duration(k);
    while (f < frames.length && frames[f].end < stamps[k]) ++f;
    if (f < frames.length && frames[f].begin <= stamps[k]) {
      frames[f][kind] += duration(k);
      const name = `${node.callFrame.functionName || '(anonymous)'} [${kind}]`;
      functions.set(name, (functions.get(name) ?? 0) + duration(k));
    }
  });
  const top = [...functions].sort((a, b) => b[1] - a[1]).slice(0, 12);
  const intervals = Array.from(profile.timeDeltas.slice(1));
  const inside = frames.reduce((sum, f) => sum + f.gl + f.wasm + f.js + f.gc + f.other, 0);
  const calls = profile.samples.reduce((sum, id, k) => sum + (sampleKind[k] === 1 ? duration(k) : 0), 0);
  return {frames, whole, top, interval: {median: percentile(intervals, 0.5), p99: percentile(intervals, 0.99)},
          markerBounds: high - low, placed: inside / calls};
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}
