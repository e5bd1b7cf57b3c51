// The same keys give the same map however fast they come, in the desktop program with real key events:
// each sequence typed by xdotool 30 ms a key and 450 ms a key must leave the same outline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, keys, waitFor, xdotool } from './driver.mjs';
import { photoMap } from './pictures.mjs';

const FAST_MS = 30;
const SLOW_MS = 450;
/** As fast as a brisk typist's bursts: keys land within the 210 ms a fade lasts. */
const BURST_MS = 20;

let shell;
let main;
let dir;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sorvia-key-pace-'));
  shell = await new Shell().start();
  main = await shell.mainWindow();
  await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-node.is-root')"));
  await sleep(1000);
  // Keys reach the page in the order typed: once an Escape has come, every key before it has too.
  await shell.exec(
    "window.__escapes = 0; addEventListener('keydown', (e) => { if (e.key === 'Escape') window.__escapes++; }, true);",
  );
  // The keyboard follows the window's focus from here on.
  keys(main);
});

after(async () => {
  await shell?.stop();
});

// Each step is an X key name ("ctrl+z") or { type: text }; `gap` ms after every key.
async function press(steps, gap) {
  for (const step of steps) {
    if (typeof step === 'string') xdotool('key', '--clearmodifiers', step);
    else xdotool('type', '--delay', String(gap), step.type);
    await sleep(gap);
  }
}

// Selects the topic box showing `text` as a press on it does.
async function select(text) {
  const found = await waitFor(`the topic "${text}"`, () =>
    shell.exec(
      `const box = [...document.querySelectorAll('.qv-canvas > .qv-node')].find(
         (b) => b.querySelector('.qv-node__text').textContent === arguments[0]);
       if (!box) return false;
       box.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
       box.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, button: 0 }));
       return box.classList.contains('is-selected') || 'pressed';`,
      text,
    ),
  );
  assert.ok(found);
  await waitFor(`"${text}" selected`, () =>
    shell.exec(
      `return [...document.querySelectorAll('.qv-node.is-selected .qv-node__text')].map((t) => t.textContent)
         .join() === arguments[0]`,
      text,
    ),
  );
}

// The map as the outline lists it: each topic's text indented two spaces a level, a collapsed one marked.
async function outline() {
  // Whatever field is still open ends with Escape, which keeps its text. A busy page may take its time
  // over the keys before it; then it comes to rest.
  const escapes = await shell.exec('return window.__escapes');
  xdotool('key', '--clearmodifiers', 'Escape');
  await waitFor(
    'every key typed',
    async () => (await shell.exec('return window.__escapes')) > escapes,
    60_000,
  );
  await sleep(500);
  return shell.exec(`const rows = [...document.querySelectorAll('.qv-outline__row')];
    const indents = rows.map((row) => parseFloat(row.style.paddingLeft));
    const levels = [...new Set(indents)].sort((a, b) => a - b);
    return rows.map((row, i) => '  '.repeat(levels.indexOf(indents[i])) + row.getAttribute('title') +
      (row.getAttribute('aria-expanded') === 'false' ? ' [+]' : ''));`);
}

// A fresh sample map in a tab of its own.
async function freshSample() {
  const tabs = await shell.exec("return document.querySelectorAll('.qv-tab').length");
  keys(main, 'ctrl+n');
  await waitFor(
    'the new tab',
    async () => (await shell.exec("return document.querySelectorAll('.qv-tab').length")) === tabs + 1,
  );
  await shell.exec(
    "setTimeout(() => document.querySelector('.qv-topbar__menu-list button').click(), 50); return true;",
  );
  await waitFor('the sample', () =>
    shell.exec("return document.querySelectorAll('.qv-canvas > .qv-node').length === 43"),
  );
  await sleep(500);
}

const SEQUENCES = [
  { name: 'Delete, then Ctrl+Z', select: 'Product Strategy', steps: ['Delete', 'ctrl+z'] },
  {
    name: 'Delete, then Enter and a name',
    select: 'Product Strategy',
    steps: ['Delete', 'Return', { type: 'after delete' }, 'Return'],
  },
  {
    name: 'Delete, then an arrow, F2, Ctrl+A and a name',
    select: 'User Research',
    steps: ['Delete', 'Up', 'F2', 'ctrl+a', { type: 'renamed' }, 'Return'],
  },
  {
    name: 'Ctrl+. then Tab and a name',
    select: 'Product Planning',
    steps: ['ctrl+period', 'Tab', { type: 'new words' }, 'Return'],
  },
  { name: 'Ctrl+. twice', select: 'Product Planning', steps: ['ctrl+period', 'ctrl+period'] },
  { name: 'Ctrl+. then Ctrl+Z', select: 'Product Planning', steps: ['ctrl+period', 'ctrl+z'] },
  { name: 'two presses of Delete', select: 'Product Strategy', steps: ['Delete', 'Delete'] },
];

test('each key sequence gives the same map at 30 ms a key as at 450 ms', async () => {
  const differing = [];
  for (const sequence of SEQUENCES) {
    const maps = [];
    for (const gap of [SLOW_MS, FAST_MS]) {
      await freshSample();
      await select(sequence.select);
      await press(sequence.steps, gap);
      maps.push(await outline());
    }
    if (JSON.stringify(maps[0]) !== JSON.stringify(maps[1])) differing.push({ name: sequence.name, maps });
  }
  assert.deepEqual(
    differing.map((d) => d.name),
    [],
    differing.map((d) => `${d.name}:\n${d.maps.map((m) => m.join('\n')).join('\n--- fast:\n')}`).join('\n'),
  );
});

async function openFromDisk(path, title) {
  await shell.openFromDisk(path);
  await waitFor(
    `the map "${title}"`,
    () =>
      shell.exec(`return document.querySelector('.qv-topbar__title')?.textContent === arguments[0]`, title),
    60_000,
  );
  await waitFor('its photos', () =>
    shell.exec("return document.querySelectorAll('.qv-canvas img').length >= 24"),
  );
  await sleep(1000);
}

test('a long loop of adding, naming, deleting, undoing and redoing on a map of 24 photos: 20 ms a key as 450', async () => {
  const round = ['Return', { type: 'one' }, 'Return', 'Tab', { type: 'two' }, 'Return', 'Delete', 'ctrl+z'];
  const loop = Array.from({ length: 6 }, () => [...round, 'ctrl+shift+z']).flat();
  const maps = [];
  for (const [gap, id] of [
    [SLOW_MS, 'd_photos_slow'],
    [BURST_MS, 'd_photos_fast'],
  ]) {
    const file = join(dir, `${id}.qvplan`);
    writeFileSync(file, photoMap({ id, title: id, photos: 24, repeated: false }).text);
    await openFromDisk(file, id);
    await select('Photo 1');
    await press(loop, gap);
    maps.push(await outline());
  }
  assert.deepEqual(maps[1].slice(1), maps[0].slice(1));
  assert.ok(maps[0].includes('  one'), maps[0].join('\n'));
});
