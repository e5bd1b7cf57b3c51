// Measures our page inside the desktop program: started by bench/render/desktop.ts under a virtual display,
// it reads one request per line ({ file, title, rootId }) and answers each with one line holding the figures
// of a fresh program that opened the file through Ctrl+O and its native dialog, then those of the engine's
// floor page (bench/desktop/floor) in the same web view at the same two scales. Keys and pointer presses go
// through WebKitWebDriver, gestures and frame times are taken inside the page as in Chromium. A request with
// `variants` ({ file, title, variants: { name: css }, passes }) is an ablation instead: our fit-scale
// gestures with each style sheet laid over the page in turn, in one program.
import { rmSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { APP_ORIGIN, Shell, answerFileChooser } from '../../shell/tests/e2e/driver.mjs';
import { canvasView, installChangeProbe, wheelFrames } from '../render/inPage.mjs';
import {
  OURS,
  PAN_FRAMES,
  addChildTimes,
  median,
  gestureFigures,
  oursToScaleOne,
  oursViewKeeper,
  settle,
} from '../render/rounds.mjs';

const SCRIPT_TIMEOUT_MS = 10 * 60 * 1000;
const FLOOR_URL = `${APP_ORIGIN}/bench-floor/index.html`;
const FLOOR = { viewport: '.floor-viewport', boxClass: 'floor-box' };
const KEYS = {
  Control: '\uE009',
  Shift: '\uE008',
  Alt: '\uE00A',
  Tab: '\uE004',
  Escape: '\uE00C',
  Enter: '\uE007',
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

/** Our page in `shell` with `file` opened as a user does (Ctrl+O and the native dialog) and settled. */
async function openedThroughMenu(shell, file, title) {
  await shell.request('POST', `/session/${shell.session}/timeouts`, { script: SCRIPT_TIMEOUT_MS });
  const drv = webDriver(shell);
  await drv.evaluate(installChangeProbe, '.qv-hud');
  await settle(drv, OURS);
  await drv.press('Control+o');
  await answerFileChooser('Open', file);
  await settle(drv, OURS, { activeTabTitle: title });
  return drv;
}

async function round({ file, title, rootId }) {
  const shell = await new Shell().start();
  try {
    const drv = await openedThroughMenu(shell, file, title);
    const fitScale = (await drv.evaluate(canvasView))?.scale ?? NaN;
    const fit = await gestureFigures(drv, OURS);
    const oneScale = await oursToScaleOne(drv, rootId);
    const one = await gestureFigures(drv, OURS);
    const addChildMs = await addChildTimes(drv, OURS, OURS.root(rootId), await oursViewKeeper(drv));
    // The same frames with the map at rest (wheel events on the status bar move nothing): what the display allows.
    const idle = await drv.evaluate(wheelFrames, {
      target: '.qv-statusbar',
      kind: 'pan',
      frames: PAN_FRAMES,
      boxClass: OURS.boxClass,
    });
    const floor = await floorFigures(shell, drv, { fit: fitScale, one: oneScale });
    return { fitScale, oneScale, fit, one, addChildMs, idleFrameMs: median(idle.frames), floor };
  } finally {
    await shell.stop();
    // Each program keeps its local storage there (recent files, snapshots); nothing is read back.
    rmSync(shell.dir, { recursive: true, force: true });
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
async function ablation({ file, title, variants, passes }) {
  const shell = await new Shell().start();
  try {
    const drv = await openedThroughMenu(shell, file, title);
    const names = Object.keys(variants);
    const runs = Object.fromEntries(names.map((name) => [name, []]));
    let fitScale = NaN;
    for (let pass = 0; pass < passes; pass++) {
      for (let i = 0; i < names.length; i++) {
        const name = names[(pass + i) % names.length];
        await drv.evaluate(putAblationStyle, { id: ABLATION_STYLE_ID, css: variants[name] });
        await drv.press('Control+0');
        await settle(drv, OURS);
        fitScale = (await drv.evaluate(canvasView))?.scale ?? NaN;
        runs[name].push(await gestureFigures(drv, OURS));
      }
    }
    return { fitScale, runs };
  } finally {
    await shell.stop();
    rmSync(shell.dir, { recursive: true, force: true });
  }
}

for await (const line of createInterface({ input: process.stdin })) {
  if (line.trim() === '') continue;
  try {
    const request = JSON.parse(line);
    const answer = request.variants ? await ablation(request) : await round(request);
    console.log(`BENCH-RESULT ${JSON.stringify(answer)}`);
  } catch (error) {
    console.log(`BENCH-ERROR ${String(error?.message ?? error).replace(/\n/g, ' ')}`);
  }
}
