// Measures our page and the peer view inside the desktop program: started by bench/render/desktop.ts under a
// virtual display, it reads one request per line and answers each with one line of figures, each from a
// fresh program. A request { file, title, rootId } opens our file through Ctrl+O and its native dialog and
// measures ours, then the engine's floor page (bench/desktop/floor) in the same web view at the same two
// scales. One with `page: "peer"` ({ file, size, viewport, fitScale }) navigates the web view to the peer page
// of the benchmark's build, set in our viewport's place, opens the peer's file and measures it at our fit
// scale and at scale 1. Keys and pointer presses go through WebKitWebDriver, gestures and frame times are
// taken inside the page as in Chromium. A request with `variants` ({ file, title, variants: { name: css },
// passes }) is an ablation instead: our fit-scale gestures (at scale 1 on the topic `scaleOneAt`, when
// given) with each style sheet laid over the page in turn, in one program.
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { createInterface } from 'node:readline';
import {
  APP_ORIGIN,
  Shell,
  answerFileChooser,
  waitFor,
  windowsNamed,
} from '../../shell/tests/e2e/driver.mjs';
import {
  armChosenPathStamp,
  canvasView,
  geometry,
  installChangeProbe,
  openTimeline,
  resetFileStamp,
  startOpenTimeline,
  wheelFrames,
} from '../render/inPage.mjs';
import {
  OURS,
  PAN_FRAMES,
  PEER,
  SCALE_ONE,
  addChildTimes,
  editTimes,
  firstDrawnMs,
  median,
  gestureFigures,
  oursToScaleOne,
  oursViewKeeper,
  settle,
} from '../render/rounds.mjs';

const SCRIPT_TIMEOUT_MS = 10 * 60 * 1000;
/** BENCH_TRACE=1: each open of ours also gives its timeline of frames and changes (the engine has no trace). */
const TIMELINE = process.env.BENCH_TRACE === '1';
const EDIT_STYLE = process.env.BENCH_EDIT_STYLE ?? '';
const TIMELINE_AREAS = ['.qv-outline', '.qv-canvas', '.qv-statusbar', '.qv-tabbar', '.qv-topbar', '.qv-hud'];
const FLOOR_URL = `${APP_ORIGIN}/bench-floor/index.html`;
const PEER_URL = `${APP_ORIGIN}/bench-peer/index.html`;
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const FLOOR = { viewport: '.floor-viewport', boxClass: 'floor-box' };
const KEYS = {
  Control: '\uE009',
  Shift: '\uE008',
  Alt: '\uE00A',
  Tab: '\uE004',
  Escape: '\uE00C',
  Enter: '\uE007',
  F2: '\uE032',
};

function webDriver(shell) {
  const session = `/session/${shell.session}`;
  const act = (actions) => shell.request('POST', `${session}/actions`, { actions });
  return {
    evaluate: (fn, arg) => shell.run(`return await (${fn})(args[0]);`, arg ?? null),
    press(chord) {
      const parts = chord.split('+').map((k) => KEYS[k] ?? k);
      const key = parts.pop();
      const down = [...parts, key].map((value) => ({ type: 'keyDown', value }));
      const up = [key, ...parts.reverse()].map((value) => ({ type: 'keyUp', value }));
      return act([{ type: 'key', id: 'keyboard', actions: [...down, ...up] }]);
    },
    type(text) {
      const actions = [...text].flatMap((value) => [
        { type: 'keyDown', value },
        { type: 'keyUp', value },
      ]);
      return act([{ type: 'key', id: 'keyboard', actions }]);
    },
    clickAt(x, y) {
      return act([
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ]);
    },
  };
}

/** The resident memory of the program's web process, in MB: the process below the program `shell` started. */
function webProcessMb(shell) {
  const procs = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmd = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      procs.set(Number(name), { ppid, cmd });
    } catch {
      // Gone meanwhile.
    }
  }
  const ours = new Set([...procs].filter(([, p]) => p.cmd.includes(shell.dir)).map(([pid]) => pid));
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, p] of procs) {
      if (ours.has(pid) || !ours.has(p.ppid)) continue;
      ours.add(pid);
      grew = true;
    }
  }
  const web = [...ours].filter((pid) => procs.get(pid).cmd.includes('WebKitWebProcess'));
  if (web.length === 0) throw new Error("the program's web process was not found");
  let kb = 0;
  for (const pid of web) kb += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  return kb / 1024;
}

/** Selecting, renaming and adding on the topics `ids`, then the web process's memory after the gestures. */
async function photoEdits(shell, drv, view, ids) {
  // BENCH_EDIT_STYLE=<css>: the edits with a part of our look switched off, to find what their frames cost.
  if (EDIT_STYLE && view === OURS)
    await drv.evaluate(putAblationStyle, { id: 'bench-edit-style', css: EDIT_STYLE });
  const edits = await editTimes(drv, view, ids, async (text) => {
    await drv.evaluate(untilShown, view.editing);
    await drv.press('Control+a');
    await drv.type(text);
  });
  await settle(drv, view);
  return { edits, memoryMb: webProcessMb(shell) };
}

/** Resolves once `selector` is in the document. */
function untilShown(selector) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const tick = () => {
      if (document.querySelector(selector)) resolve(true);
      else if (performance.now() - started > 20_000) reject(new Error(`no ${selector}`));
      else setTimeout(tick, 10);
    };
    tick();
  });
}

/** The floor page's pan and zoom in the same web view, from each of the scales the map was measured at. */
async function floorFigures(shell, drv, scales) {
  await shell.request('POST', `/session/${shell.session}/url`, { url: FLOOR_URL });
  await drv.evaluate(installChangeProbe, null);
  const figures = {};
  for (const [key, scale] of Object.entries(scales)) {
    await drv.evaluate((s) => window.benchFloorAt(s), scale);
    figures[key] = await gestureFigures(drv, FLOOR);
  }
  return figures;
}

/**
 * Our page in `shell` with `file` opened as a user does (Ctrl+O and the native dialog) and settled, and the
 * open's time from the dialog's answer reaching the page to its last drawn change.
 */
async function openedThroughMenu(shell, file, title) {
  await shell.request('POST', `/session/${shell.session}/timeouts`, { script: SCRIPT_TIMEOUT_MS });
  const drv = webDriver(shell);
  await drv.evaluate(installChangeProbe, '.qv-hud');
  await settle(drv, OURS);
  await drv.evaluate(armChosenPathStamp, file);
  if (TIMELINE) await drv.evaluate(startOpenTimeline, { areas: TIMELINE_AREAS });
  await drv.press('Control+o');
  await answerFileChooser('Open', file);
  const done = await settle(drv, OURS, { activeTabTitle: title });
  if (done.fileAt < 0) throw new Error("the dialog's answer never reached the page");
  const firstDrawn = await firstDrawnMs(drv, OURS, done.fileAt);
  const timeline = TIMELINE ? await drv.evaluate(openTimeline, null) : undefined;
  return { drv, loadMs: done.settledAt - done.fileAt, firstDrawnMs: firstDrawn, timeline };
}

async function round({ file, title, rootId, photoIds }) {
  const shell = await new Shell().start();
  try {
    const { drv, loadMs, firstDrawnMs: firstDrawn, timeline } = await openedThroughMenu(shell, file, title);
    const openMb = webProcessMb(shell);
    const { viewport } = await drv.evaluate(geometry, { viewport: OURS.viewport, box: OURS.viewport });
    const fitScale = (await drv.evaluate(canvasView))?.scale ?? NaN;
    const fit = await gestureFigures(drv, OURS);
    const oneScale = await oursToScaleOne(drv, rootId);
    const one = await gestureFigures(drv, OURS);
    const opened = { loadMs, firstDrawnMs: firstDrawn, timeline, viewport, fitScale, oneScale, fit, one };
    if (photoIds) {
      const { edits, memoryMb } = await photoEdits(shell, drv, OURS, photoIds);
      return { ...opened, edits, memory: { openMb, gesturesMb: memoryMb } };
    }
    const addChildMs = await addChildTimes(drv, OURS, OURS.root(rootId), await oursViewKeeper(drv));
    // The same frames with the map at rest (wheel events on the status bar move nothing): what the display allows.
    const idle = await drv.evaluate(wheelFrames, {
      target: '.qv-statusbar',
      kind: 'pan',
      frames: PAN_FRAMES,
      boxClass: OURS.boxClass,
    });
    const floor = await floorFigures(shell, drv, { fit: fitScale, one: oneScale });
    return { ...opened, addChildMs, idleFrameMs: median(idle.frames), floor };
  } finally {
    await endProgram(shell);
  }
}

const PROGRAM_END_MS = 20_000;

/**
 * Ends the program and waits until its window is gone, so that no round runs beside the last one's shutdown.
 * Each program keeps its local storage in its folder (recent files, snapshots), which may still be written
 * while it exits; nothing is read back.
 */
async function endProgram(shell) {
  await shell.stop();
  await waitFor('the program to close its window', () => windowsNamed('Sorvia').length === 0, PROGRAM_END_MS);
  try {
    rmSync(shell.dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    // A web process still writing its storage while it goes; the folder is in the temporary one.
    console.error(`left ${shell.dir}: ${String(error)}`);
  }
}

const peerAt = (drv, scale) => drv.evaluate((s) => window.peerAt(s), scale);

/**
 * The peer page in a fresh program's web view, in our viewport's place, with `file` opened by Ctrl+O and
 * handed to its file input, then measured at our fit scale and at scale 1 as in Chromium. The open's time
 * runs from the input's change to the last drawn change.
 */
async function peerRound({ file, size, viewport, fitScale, photoIds }) {
  const shell = await new Shell().start();
  try {
    const session = `/session/${shell.session}`;
    await shell.request('POST', `${session}/timeouts`, { script: SCRIPT_TIMEOUT_MS });
    const place = new URLSearchParams({
      x: String(viewport.x),
      y: String(viewport.y),
      w: String(viewport.width),
      h: String(viewport.height),
      input: 'attached',
    });
    await shell.request('POST', `${session}/url`, { url: `${PEER_URL}?${place}` });
    await waitFor('the peer page', () => shell.exec("return document.body?.dataset.ready === 'true'"));
    const drv = webDriver(shell);
    await drv.evaluate(installChangeProbe, null);
    await drv.evaluate(resetFileStamp, null);
    await drv.press('Control+o');
    const input = await shell.request('POST', `${session}/element`, {
      using: 'css selector',
      value: 'input.peer-file',
    });
    await shell.request('POST', `${session}/element/${input[ELEMENT_KEY]}/value`, { text: file });
    const done = await settle(drv, PEER, { atLeast: size });
    if (done.fileAt < 0) throw new Error("the peer's file input never took the file");
    const firstDrawn = await firstDrawnMs(drv, PEER, done.fileAt);
    const openMb = webProcessMb(shell);
    const atFit = await peerAt(drv, fitScale);
    const fit = await gestureFigures(drv, PEER);
    const atOne = await peerAt(drv, SCALE_ONE);
    const one = await gestureFigures(drv, PEER);
    const photos = photoIds ? await photoEdits(shell, drv, PEER, photoIds) : null;
    return {
      ...(photos ? { edits: photos.edits, memory: { openMb, gesturesMb: photos.memoryMb } } : {}),
      loadMs: done.settledAt - done.fileAt,
      firstDrawnMs: firstDrawn,
      fitScale: atFit,
      oneScale: atOne,
      fit,
      one,
    };
  } finally {
    await endProgram(shell);
  }
}

const ABLATION_STYLE_ID = 'bench-ablation';

/** Replaces the page's benchmark-only style sheet with `css` (none for an empty text). */
function putAblationStyle({ id, css }) {
  let el = document.getElementById(id);
  if (!el) {
    el = document.createElement('style');
    el.id = id;
    document.head.append(el);
  }
  el.textContent = css;
}

/**
 * Our fit-scale pan and zoom with parts of the look switched off, one program for all: `variants` maps a
 * name to a style sheet laid over the page's own. Each pass measures every variant once, starting one later
 * than the pass before, so the variants interleave and none always follows the same one.
 */
async function ablation({ file, title, variants, passes, scaleOneAt }) {
  const shell = await new Shell().start();
  try {
    const { drv } = await openedThroughMenu(shell, file, title);
    const names = Object.keys(variants);
    const runs = Object.fromEntries(names.map((name) => [name, []]));
    let fitScale = NaN;
    for (let pass = 0; pass < passes; pass++) {
      for (let i = 0; i < names.length; i++) {
        const name = names[(pass + i) % names.length];
        await drv.evaluate(putAblationStyle, { id: ABLATION_STYLE_ID, css: variants[name] });
        if (scaleOneAt) await oursToScaleOne(drv, scaleOneAt);
        else await drv.press('Control+0');
        await settle(drv, OURS);
        fitScale = (await drv.evaluate(canvasView))?.scale ?? NaN;
        runs[name].push(await gestureFigures(drv, OURS));
      }
    }
    return { fitScale, runs };
  } finally {
    await endProgram(shell);
  }
}

for await (const line of createInterface({ input: process.stdin })) {
  if (line.trim() === '') continue;
  try {
    const request = JSON.parse(line);
    const answer = request.variants
      ? await ablation(request)
      : request.page === 'peer'
        ? await peerRound(request)
        : await round(request);
    console.log(`BENCH-RESULT ${JSON.stringify(answer)}`);
  } catch (error) {
    console.log(`BENCH-ERROR ${String(error?.message ?? error).replace(/\n/g, ' ')}`);
  }
}
