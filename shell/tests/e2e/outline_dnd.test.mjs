// Drag and drop in the outline inside the desktop program's web view, with real pointer motion from
// xdotool: WebDriver's pointer actions do not start a native HTML5 drag in this web view.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, waitFor, windowOrigin, xdotool } from './driver.mjs';

let shell;
let main;

before(async () => {
  shell = await new Shell().start();
  main = await shell.mainWindow();
  await waitFor('the outline rows', () =>
    shell.exec("return document.querySelectorAll('.qv-outline__row').length > 40"),
  );
});

after(async () => {
  await shell?.stop();
});

const BRANCHES = ['Product Planning', 'Tech Implementation', 'Visual Design'];

function branchOrder() {
  return shell.exec(
    `return [...document.querySelectorAll('.qv-outline__row .qv-outline__text')]
       .map((el) => el.textContent).filter((t) => arguments[0].includes(t));`,
    BRANCHES,
  );
}

// The row's point at `fraction` of its height, in screen pixels: the web view fills the window, whose
// client origin xdotool reports (there is no window manager and so no frame under Xvfb).
async function rowPoint(text, fraction) {
  const box = await shell.exec(
    `const row = [...document.querySelectorAll('.qv-outline__row')]
       .find((r) => r.querySelector('.qv-outline__text')?.textContent === arguments[0]);
     const b = row.getBoundingClientRect();
     return { x: b.x + b.width / 2, y: b.y + b.height * arguments[1], scale: window.devicePixelRatio };`,
    text,
    fraction,
  );
  const at = windowOrigin(main);
  return { x: Math.round(at.x + box.x * box.scale), y: Math.round(at.y + box.y * box.scale) };
}

async function drag(from, to) {
  xdotool('mousemove', '--sync', String(from.x), String(from.y));
  await sleep(150);
  xdotool('mousedown', '1');
  // A few small steps first, so the web view recognises a drag before the long move.
  for (let i = 1; i <= 5; i++) {
    xdotool('mousemove', '--sync', String(from.x), String(from.y + i * 2));
    await sleep(40);
  }
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    const x = from.x + ((to.x - from.x) * i) / steps;
    const y = from.y + 10 + ((to.y - from.y - 10) * i) / steps;
    xdotool('mousemove', '--sync', String(Math.round(x)), String(Math.round(y)));
    await sleep(40);
  }
  // The web view answers a drag position only on motion: a few small moves at the target before release.
  for (const dy of [1, 0, 1, 0]) {
    xdotool('mousemove', '--sync', String(to.x), String(to.y + dy));
    await sleep(120);
  }
  xdotool('mouseup', '1');
}

// What reached the page, for the message of a failed drag.
function recordEvents() {
  return shell.exec(`window.__events = [];
    for (const type of ['pointerdown', 'dragstart', 'dragenter', 'drop', 'dragend', 'pointerup'])
      window.addEventListener(type, (e) => window.__events.push(type + ' ' + (e.target.className || e.target.nodeName)), true);`);
}

test('a row dragged onto the upper quarter of another moves before it', async () => {
  assert.deepEqual(await branchOrder(), BRANCHES);
  await recordEvents();
  await drag(await rowPoint('Visual Design', 0.5), await rowPoint('Product Planning', 0.15));
  await waitFor(
    'the new order',
    async () => {
      const order = await branchOrder();
      return order[0] === 'Visual Design' ? order : null;
    },
    8000,
  ).catch(async (e) => {
    throw new Error(`${e.message}; the page saw: ${(await shell.exec('return window.__events')).join(', ')}`);
  });
  assert.deepEqual(await branchOrder(), ['Visual Design', 'Product Planning', 'Tech Implementation']);
  // The canvas follows: the moved branch is still drawn once.
  const drawn = await shell.exec(
    `return [...document.querySelectorAll('.qv-node .qv-node__text')].filter((el) => el.textContent === 'Visual Design').length`,
  );
  assert.equal(drawn, 1);
});
