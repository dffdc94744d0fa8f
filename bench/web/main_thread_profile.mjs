// What a CPU profile of the page's main thread (the DevTools protocol's sampling
// profiler) says about each frame: the samples cut into frames, and each frame's
// time split into the WebGL calls (the browser's native bindings, which only
// queue commands for the GPU process), the WebAssembly, the JavaScript and the
// garbage collector.

// The page's frame callback: of the functions the event loop calls (the root's
// children), the one that has most time under it, of a script of the page.
function frameCallback(nodes, byId, totals) {
  const root = nodes.find((n) => n.callFrame.functionName === '(root)');
  let best = null;
  for (const id of root.children ?? []) {
    const node = byId.get(id);
    if (!node.callFrame.url) continue;
    if (!best || totals.get(id) > totals.get(best.id)) best = node;
  }
  return best;
}

// profile: Profiler.stop's; glNames: the WebGL 2 context's method names. Returns
// per frame {gl, wasm, js, gc} in milliseconds, and the whole run's totals by kind.
export function framesOfProfile(profile, glNames) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  // Microseconds each sample stands for: until the next one.
  const deltas = profile.timeDeltas;
  const duration = (k) => (k + 1 < deltas.length ? deltas[k + 1] : 0) / 1000;
  const totals = new Map();
  profile.samples.forEach((id, k) => {
    for (let at = id; at !== undefined; at = parent.get(at)) totals.set(at, (totals.get(at) ?? 0) + duration(k));
  });
  const callback = frameCallback(profile.nodes, byId, totals);
  if (!callback) throw new Error('the profile holds no call of a page script');
  const topOf = (id) => {
    let at = id;
    while (parent.has(at) && byId.get(parent.get(at)).callFrame.functionName !== '(root)') at = parent.get(at);
    return at;
  };
  const kindOf = (node) => {
    const {functionName, url} = node.callFrame;
    if (functionName === '(garbage collector)') return 'gc';
    if (!url && glNames.has(functionName)) return 'gl';
    if (url.endsWith('.wasm') || url.startsWith('wasm://') || /^\$|wasm-function/.test(functionName)) return 'wasm';
    return 'js';
  };
  const frames = [];
  const whole = {gl: 0, wasm: 0, js: 0, gc: 0, other: 0};
  let current = null;
  profile.samples.forEach((id, k) => {
    const node = byId.get(id);
    const inFrame = topOf(id) === callback.id;
    // A collection inside a frame belongs to it; anything else outside the
    // callback (idle, the browser's own work, other tasks) ends the frame.
    if (inFrame || (current && node.callFrame.functionName === '(garbage collector)')) {
      current ??= {gl: 0, wasm: 0, js: 0, gc: 0};
      current[kindOf(node)] += duration(k);
      whole[kindOf(node)] += duration(k);
    } else {
      if (current) frames.push(current);
      current = null;
      if (node.callFrame.functionName !== '(idle)') whole.other += duration(k);
    }
  });
  if (current) frames.push(current);
  return {frames, whole, callback: `${callback.callFrame.functionName || '(anonymous)'} (${callback.callFrame.url})`};
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}
