// Functions that run inside the measured page, so the driver's round trips never count. Each is
// self-contained (no outer names), because Playwright and WebDriver send its source text to the page.
// Topic boxes are named by their class and counted with live collections.

/**
 * Watches the document for changes (outside `ignore`) and stamps the time just after the frame that drew
 * the latest one; also stamps when a file input hands a file to the page, which is where a load starts.
 */
export function installChangeProbe(ignore) {
  if (window.__benchProbe) return;
  const probe = {
    lastChange: performance.now(),
    pending: 0,
    fileAt: -1,
    observer: null,
    // Element -> the time after the frame that first drew it (stamped on the roots of added subtrees).
    drawnAt: new WeakMap(),
    // Element -> the time after the frame that ended an animation of it (a box's fade-in).
    animatedUntil: new WeakMap(),
  };
  window.__benchProbe = probe;
  const afterFrame = (then) => requestAnimationFrame(() => setTimeout(() => then(performance.now()), 0));
  probe.observer = new MutationObserver((records) => {
    const relevant = records.some((r) => {
      const el = r.target instanceof Element ? r.target : r.target.parentElement;
      return !ignore || !el || !el.closest(ignore);
    });
    if (!relevant) return;
    const added = [];
    for (const r of records) for (const n of r.addedNodes) if (n instanceof Element) added.push(n);
    probe.pending += 1;
    afterFrame((now) => {
      probe.pending -= 1;
      probe.lastChange = now;
      for (const n of added) if (!probe.drawnAt.has(n)) probe.drawnAt.set(n, now);
    });
  });
  document.addEventListener(
    'animationend',
    (e) => {
      const el = e.target;
      if (el instanceof Element) afterFrame((now) => probe.animatedUntil.set(el, now));
    },
    true,
  );
  probe.observer.observe(document.documentElement, {
    subtree: true,
    childList: true,
    attributes: true,
    characterData: true,
  });
  // The open flows read the file from a detached input, which no listener on the document can hear.
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    if (type === 'change' && this instanceof HTMLInputElement && this.type === 'file') {
      add.call(this, 'change', () => (probe.fileAt = performance.now()), { once: true });
    }
    return add.call(this, type, ...rest);
  };
}

/** Resets the load stamp before a new open. */
export function resetFileStamp() {
  window.__benchProbe.fileAt = -1;
}

/**
 * Resets the load stamp and stamps it again when the desktop program's bridge hands the page `path`: the
 * native dialog's answer, which the bridge's own script reads with the page's JSON.parse. That is where an
 * open from the desktop's dialog starts, as the file input's change is in a browser. The page's JSON.parse
 * is put back at the first reply that names the path.
 */
export function armChosenPathStamp(path) {
  const probe = window.__benchProbe;
  const parse = JSON.parse;
  const answer = JSON.stringify(path);
  probe.fileAt = -1;
  JSON.parse = function (text, reviver) {
    if (typeof text === 'string' && text.length < 65536 && text.includes(answer)) {
      probe.fileAt = performance.now();
      JSON.parse = parse;
    }
    return parse.call(JSON, text, reviver);
  };
}

/**
 * Resolves once the page shows what `ready` names and nothing has changed for `quietMs` since; returns the
 * time of the last drawn change and of the file's arrival. `ready`: { boxClass, atLeast?, activeTabTitle? }.
 */
export function waitSettled({ ready, quietMs, timeoutMs }) {
  const probe = window.__benchProbe;
  const boxes = document.getElementsByClassName(ready.boxClass);
  const shows = () => {
    if (boxes.length < (ready.atLeast ?? 1)) return false;
    if (ready.activeTabTitle === undefined) return true;
    const tab = document.querySelector('.qv-tab.is-active');
    return tab !== null && tab.getAttribute('title') === ready.activeTabTitle;
  };
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const tick = () => {
      const now = performance.now();
      if (shows() && probe.pending === 0 && now - probe.lastChange >= quietMs) {
        resolve({ settledAt: probe.lastChange, fileAt: probe.fileAt, boxes: boxes.length });
      } else if (now - started > timeoutMs) {
        reject(new Error(`the page did not settle within ${timeoutMs} ms (${boxes.length} boxes)`));
      } else setTimeout(tick, 25);
    };
    tick();
  });
}

/**
 * The time after the first frame that showed every box now in the viewport with its text at full opacity:
 * the latest of each such box's first drawing (its own or that of the subtree it came in with) and the end
 * of its entrance animation, if it had one. Boxes here before the probe was armed are not counted.
 */
export function firstDrawnAt({ viewport, boxClass }) {
  const probe = window.__benchProbe;
  const v = document.querySelector(viewport).getBoundingClientRect();
  let at = -1;
  let boxes = 0;
  let unknown = 0;
  for (const el of document.getElementsByClassName(boxClass)) {
    const r = el.getBoundingClientRect();
    if (r.right <= v.left || r.left >= v.right || r.bottom <= v.top || r.top >= v.bottom) continue;
    if ((el.textContent ?? '').trim() === '') continue;
    boxes += 1;
    let drawn;
    for (let n = el; n && drawn === undefined; n = n.parentElement) drawn = probe.drawnAt.get(n);
    if (drawn === undefined) {
      unknown += 1;
      continue;
    }
    at = Math.max(at, drawn, probe.animatedUntil.get(el) ?? -1);
  }
  return { at, boxes, unknown };
}

/**
 * Dispatches one wheel event per animation frame on `target` and returns the frame times, with the number
 * of boxes in the document (sampled every frame) and the boxes added and removed meanwhile. A pan zig-zags so
 * the view stays over the map; a zoom alternates ten steps in and ten out around the target's centre.
 */
export function wheelFrames({ target, kind, frames, boxClass }) {
  const el = document.querySelector(target);
  if (!el) return Promise.reject(new Error(`no element ${target}`));
  const live = document.getElementsByClassName(boxClass);
  const within = (n) => (n.classList.contains(boxClass) ? 1 : 0) + n.getElementsByClassName(boxClass).length;
  const churn = { added: 0, removed: 0 };
  const count = (list, key) => {
    for (const n of list) if (n instanceof Element) churn[key] += within(n);
  };
  const observer = new MutationObserver((records) => {
    for (const r of records) {
      count(r.addedNodes, 'added');
      count(r.removedNodes, 'removed');
    }
  });
  observer.observe(document.body, { subtree: true, childList: true });
  const rect = el.getBoundingClientRect();
  const out = [];
  let min = live.length;
  let max = live.length;
  let last = -1;
  let i = 0;
  return new Promise((resolve) => {
    const step = (ts) => {
      min = Math.min(min, live.length);
      max = Math.max(max, live.length);
      if (last >= 0) out.push(ts - last);
      last = ts;
      if (out.length >= frames) {
        observer.takeRecords().forEach((r) => {
          count(r.addedNodes, 'added');
          count(r.removedNodes, 'removed');
        });
        observer.disconnect();
        resolve({ frames: out, boxesMin: min, boxesMax: max, added: churn.added, removed: churn.removed });
        return;
      }
      const zoomIn = Math.floor(i / 10) % 2 === 0;
      el.dispatchEvent(
        new WheelEvent('wheel', {
          bubbles: true,
          cancelable: true,
          clientX: rect.left + rect.width / 2,
          clientY: rect.top + rect.height / 2,
          deltaX: kind === 'pan' ? 6 * Math.sign(Math.sin(i / 15) || 1) : 0,
          deltaY: kind === 'pan' ? 4 * Math.sign(Math.cos(i / 15) || 1) : zoomIn ? -10 : 10,
          ctrlKey: kind === 'zoom',
        }),
      );
      i += 1;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

/**
 * Sends wheel events in one go at a point of `target`: `zoomSteps` Ctrl+wheel steps (negative: out) at
 * (x, y), then one plain wheel of (dx, dy) pixels. Resolves after the next frame.
 */
export function wheelAt({ target, x, y, zoomSteps, dx, dy }) {
  const el = document.querySelector(target);
  const send = (init) =>
    el.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, ...init }));
  for (let i = 0; i < Math.abs(zoomSteps); i++) {
    send({ clientX: x, clientY: y, deltaY: zoomSteps > 0 ? -10 : 10, ctrlKey: true });
  }
  if (dx !== 0 || dy !== 0) send({ clientX: x, clientY: y, deltaX: dx, deltaY: dy });
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/** The viewport rectangle and the centre of the box `box` (a selector), in window coordinates. */
export function geometry({ viewport, box }) {
  const v = document.querySelector(viewport).getBoundingClientRect();
  const b = document.querySelector(box)?.getBoundingClientRect();
  return {
    viewport: { x: v.x, y: v.y, width: v.width, height: v.height },
    box: b ? { x: b.x + b.width / 2, y: b.y + b.height / 2 } : null,
  };
}

/**
 * Arms a probe for the time from the next key-down to the frame that drew a box that was not there before;
 * the driver then presses the key and collects the time with `keyToNewBoxResult`.
 */
export function armKeyToNewBox({ boxClass }) {
  const all = () => [...document.getElementsByClassName(boxClass)];
  const before = new Set(all());
  const probe = { t0: -1, ms: null };
  window.__benchKey = probe;
  window.addEventListener('keydown', () => (probe.t0 = performance.now()), { capture: true, once: true });
  const observer = new MutationObserver(() => {
    if (probe.t0 < 0 || !all().some((el) => !before.has(el))) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (probe.ms = performance.now() - probe.t0), 0));
  });
  observer.observe(document.body, { subtree: true, childList: true });
}

export function keyToNewBoxResult({ timeoutMs }) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const tick = () => {
      const { ms } = window.__benchKey;
      if (ms !== null) resolve(ms);
      else if (performance.now() - started > timeoutMs) reject(new Error('no new box appeared'));
      else setTimeout(tick, 10);
    };
    tick();
  });
}

/** Our view as the canvas transform shows it. */
export function canvasView() {
  const transform = document.querySelector('.qv-canvas')?.style.transform ?? '';
  const m = /translate3d\((-?[\d.e+-]+)px, (-?[\d.e+-]+)px, 0(?:px)?\) scale\(([\d.e+-]+)\)/.exec(transform);
  return m ? { tx: Number(m[1]), ty: Number(m[2]), scale: Number(m[3]) } : null;
}

/** Every box's unscaled size by topic id, read from `attr` (a prefix is cut off the attribute's value). */
export function boxSizes({ boxClass, attr, prefix }) {
  const out = {};
  for (const el of document.getElementsByClassName(boxClass)) {
    const id = el.getAttribute(attr);
    if (id) out[id.slice(prefix.length)] = [el.offsetWidth, el.offsetHeight];
  }
  return out;
}

/**
 * The map's size in canvas pixels: the peer's node block, or for ours the union of the connector layer,
 * which reaches 200 px beyond the map on every side. Null when neither is there.
 */
export function mapExtent({ which }) {
  if (which === 'peer') {
    const nodes = document.querySelector('.me-nodes');
    return nodes ? { width: nodes.offsetWidth, height: nodes.offsetHeight } : null;
  }
  const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const svg of document.querySelectorAll('.qv-canvas svg.qv-connectors')) {
    const left = parseFloat(svg.style.left) || 0;
    const top = parseFloat(svg.style.top) || 0;
    box.left = Math.min(box.left, left);
    box.top = Math.min(box.top, top);
    box.right = Math.max(box.right, left + Number(svg.getAttribute('width')));
    box.bottom = Math.max(box.bottom, top + Number(svg.getAttribute('height')));
  }
  if (!Number.isFinite(box.right - box.left)) return null;
  return { width: box.right - box.left - 400, height: box.bottom - box.top - 400 };
}

/**
 * Starts a timeline of the next open for a trace in an engine without a tracing protocol: the start of every
 * animation frame (and when its callbacks ran, if late), every change of the page by the area it falls in
 * (the first of `areas`, class selectors, that holds it), the stretches with the main thread busy, and
 * layout reads that took long. `openTimeline` returns it relative to the file's arrival.
 */
export function startOpenTimeline({ areas }) {
  const line = { frames: [], changes: [], running: true };
  window.__benchTimeline = line;
  const areaOf = (node) => {
    const el = node instanceof Element ? node : node.parentElement;
    if (!el) return 'page';
    for (const a of areas) if (el.closest(a)) return a;
    return 'page';
  };
  new MutationObserver((records) => {
    if (!line.running) return;
    const now = performance.now();
    const counts = {};
    for (const r of records) {
      const a = areaOf(r.target);
      counts[a] = (counts[a] ?? 0) + 1;
    }
    line.changes.push([now, counts]);
  }).observe(document.documentElement, {
    subtree: true,
    childList: true,
    attributes: true,
    characterData: true,
  });
  const frame = (ts) => {
    if (!line.running) return;
    line.frames.push(ts);
    const now = performance.now();
    if (now - ts > 10) line.late = [...(line.late ?? []), [ts, now]];
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  // A task every few ms: a gap in these is the main thread busy; frames missing without a gap is the
  // engine not starting one.
  line.beats = [];
  const beat = () => {
    if (!line.running) return;
    line.beats.push(performance.now());
    setTimeout(beat, 2);
  };
  setTimeout(beat, 2);
  // Reads that force a style or layout, when one takes long: who asked for the layout. Put back when the
  // timeline is read, so the gestures after the open run on the engine's own.
  line.forced = [];
  line.restore = [];
  const slow = (name, run) => {
    const t = performance.now();
    const out = run();
    const d = performance.now() - t;
    if (line.running && d > 3) line.forced.push([t, name, d]);
    return out;
  };
  for (const [proto, names] of [
    [HTMLElement.prototype, ['offsetWidth', 'offsetHeight', 'offsetTop', 'offsetLeft']],
    [Element.prototype, ['clientWidth', 'clientHeight', 'scrollWidth', 'scrollHeight', 'scrollTop']],
  ])
    for (const name of names) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (!d?.get) continue;
      line.restore.push(() => Object.defineProperty(proto, name, d));
      Object.defineProperty(proto, name, {
        ...d,
        get() {
          return slow(name, () => d.get.call(this));
        },
      });
    }
  for (const name of ['getBoundingClientRect', 'getClientRects']) {
    const f = Element.prototype[name];
    line.restore.push(() => (Element.prototype[name] = f));
    Element.prototype[name] = function (...a) {
      return slow(name, () => f.apply(this, a));
    };
  }
  const gcs = window.getComputedStyle;
  line.restore.push(() => (window.getComputedStyle = gcs));
  window.getComputedStyle = (...a) => slow('getComputedStyle', () => gcs(...a));
}

export function openTimeline() {
  const line = window.__benchTimeline;
  line.running = false;
  for (const put of line.restore) put();
  const t0 = window.__benchProbe.fileAt;
  const at = (t) => Math.round(t - t0);
  const out = [];
  // Stretches over 20 ms between two of the stamps: frames not run, or the main thread busy.
  const gaps = (label, stamps) => {
    let last = null;
    for (const t of stamps) {
      if (t < t0) continue;
      if (last !== null && t - last > 20)
        out.push(`  ${label} ${at(last)} -> ${at(t)} (${Math.round(t - last)} ms)`);
      last = t;
    }
  };
  gaps('frames', line.frames);
  for (const [ts, now] of line.late ?? [])
    if (ts >= t0) out.push(`  frame ${at(ts)} ran its callbacks at ${at(now)}`);
  gaps('busy', line.beats);
  for (const [t, name, d] of line.forced)
    if (t >= t0) out.push(`  forced ${at(t)}: ${name} ${Math.round(d)} ms`);
  for (const [t, counts] of line.changes) {
    if (t < t0) continue;
    out.push(
      `  change ${at(t)}: ${Object.entries(counts)
        .map(([a, n]) => `${a} ${n}`)
        .join(', ')}`,
    );
  }
  return out.sort((a, b) => Number(/-?\d+/.exec(a)[0]) - Number(/-?\d+/.exec(b)[0])).join('\n');
}

/**
 * Arms a probe for the time from the next `event` (a key-down or a pointer press) to the frame that shows
 * `selector` (with `text` as its text, when given) and no `absent`; `keyToNewBoxResult` collects it.
 */
export function armInputToShown({ event, selector, text, absent }) {
  const probe = { t0: -1, ms: null };
  window.__benchKey = probe;
  const shown = () => {
    const el = document.querySelector(selector);
    if (!el || (absent && document.querySelector(absent))) return false;
    return text === undefined || text === null || el.textContent.trim() === text;
  };
  const observer = new MutationObserver(() => {
    if (probe.t0 < 0 || !shown()) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (probe.ms = performance.now() - probe.t0), 0));
  });
  window.addEventListener(event, () => (probe.t0 = performance.now()), { capture: true, once: true });
  observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
}

/** The window-point centre of the box `selector`, or null when it is not drawn in the view. */
export function boxCentre({ selector, viewport }) {
  const b = document.querySelector(selector)?.getBoundingClientRect();
  const v = document.querySelector(viewport).getBoundingClientRect();
  if (!b) return null;
  const x = b.x + b.width / 2;
  const y = b.y + Math.min(b.height / 2, 20);
  return x > v.left && x < v.right && y > v.top && y < v.bottom ? { x, y } : null;
}
