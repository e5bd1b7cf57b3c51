// Opening and saving documents through the native dialogs in the desktop program, and the tab prompt.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, answerFileChooser, keys, waitFor, windowsNamed } from './driver.mjs';

let shell;
let dir;
let main;

function documentText(id, title) {
  const root = {
    id: 'n_root000001',
    parentId: null,
    text: title,
    children: [],
    meta: { createdAt: 1, updatedAt: 1 },
  };
  const doc = {
    version: 1,
    id,
    title,
    rootId: root.id,
    nodes: { [root.id]: root },
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: 1, updatedAt: 1, appVersion: '0.1.0' },
  };
  return JSON.stringify(doc, null, 2);
}

const click = (selector, text) => shell.clickSoon(selector, text);

const tabs = () =>
  shell.exec(`return [...document.querySelectorAll('.qv-tab')].map((t) => ({
    title: t.getAttribute('title'), active: t.classList.contains('is-active'), dirty: t.classList.contains('is-dirty') }))`);

const activeTitle = () => shell.exec("return document.querySelector('.qv-topbar__title').textContent");

// The chooser takes typed keys only once it has settled after mapping.
async function answerSettledChooser(title, path) {
  await waitFor(`the "${title}" dialog`, () => windowsNamed(title)[0]);
  await sleep(1000);
  await answerFileChooser(title, path);
}

async function openFromDisk(path) {
  assert.ok(await click('.qv-open-menu > button'));
  await waitFor('the Open menu', () =>
    shell.exec("return !!document.querySelector('.qv-open-menu__primary')"),
  );
  assert.ok(await click('.qv-open-menu__primary'));
  await answerSettledChooser('Open', path);
}

// The save dialog keeps the suggested extension after the typed name, so names are typed without it.
async function saveAs(pathWithoutExtension) {
  assert.ok(await click('.qv-topbar__center button', 'Save'));
  await answerSettledChooser('Save', pathWithoutExtension);
  return `${pathWithoutExtension}.qvplan`;
}

// A native message or question of the page: a second top-level window named like the main one.
const pageDialog = () =>
  waitFor('a page dialog', () => windowsNamed('Sorvia').filter((id) => id !== main)[0]);

async function answer(key) {
  const id = await pageDialog();
  await sleep(400);
  keys(id, key);
  await waitFor('the dialog to close', () => !windowsNamed('Sorvia').includes(id));
}

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sorvia-files-'));
  shell = await new Shell().start();
  main = await shell.mainWindow();
  // The marker tells the reloaded page from the one before it.
  await shell.exec(
    "window.__beforeReload = true; localStorage.setItem('qv_plan:locale:v1', 'en'); location.reload()",
  );
  await waitFor('the reloaded page', () =>
    shell.exec("return !window.__beforeReload && !!document.querySelector('.qv-tab')").catch(() => false),
  );
});

after(async () => {
  await shell?.stop();
});

test('a document opened through the native dialog is saved back with exactly its bytes', async () => {
  const source = join(dir, 'roadmap.qvplan');
  const text = documentText('d_roadmap_01', 'Roadmap é');
  writeFileSync(source, text);

  await openFromDisk(source);
  await waitFor('the opened tab', async () => (await activeTitle()) === 'Roadmap é');
  assert.deepEqual(
    (await tabs()).map((t) => t.title),
    ['My Mind Map', 'Roadmap é'],
  );

  const target = await saveAs(join(dir, 'roadmap copy'));
  await waitFor('the written file', () => {
    try {
      return readFileSync(target).length > 0;
    } catch {
      return false;
    }
  });
  assert.ok(
    readFileSync(target).equals(Buffer.from(text, 'utf8')),
    'the same bytes, no mark and no newline added',
  );
});

test('a file that is not a document opens nothing and says why', async () => {
  const bad = join(dir, 'notes.qvplan');
  writeFileSync(bad, documentText('d_future_001', 'Future').replace('"version": 1', '"version": 2'));
  const before = await tabs();
  await openFromDisk(bad);
  await answer('Return');
  assert.deepEqual(await tabs(), before);
});

test('an edit made while the save dialog is open keeps the tab dirty, and the file holds the earlier state', async () => {
  assert.equal(await shell.renameActiveTab('Before'), 'Before');
  assert.ok((await tabs()).find((t) => t.active).dirty);

  const target = join(dir, 'during.qvplan');
  assert.ok(await click('.qv-topbar__center button', 'Save'));
  await waitFor('the save dialog', () => windowsNamed('Save')[0]);
  assert.equal(await shell.renameActiveTab('After'), 'After');
  await answerSettledChooser('Save', join(dir, 'during'));

  await waitFor('the written file', () => {
    try {
      return JSON.parse(readFileSync(target, 'utf8')).title === 'Before';
    } catch {
      return false;
    }
  });
  await sleep(300);
  const active = (await tabs()).find((t) => t.active);
  assert.deepEqual(active, { title: 'After', active: true, dirty: true });
});

test('closing a dirty tab asks first: Cancel keeps it, OK closes it', async () => {
  const before = await tabs();
  assert.ok(before.find((t) => t.active).dirty);

  assert.ok(await click('.qv-tab.is-active .qv-tab__close'));
  await answer('Escape');
  assert.deepEqual(await tabs(), before);

  await sleep(300);
  assert.ok(await click('.qv-tab.is-active .qv-tab__close'));
  await answer('Return');
  await waitFor('the closed tab', async () => (await tabs()).length === before.length - 1);
});

// The map as the outline lists it: each topic's text, indented by two spaces a level.
const outlineTree = () =>
  shell.exec(`const rows = [...document.querySelectorAll('.qv-outline__row')];
    const indents = rows.map((row) => parseFloat(row.style.paddingLeft));
    const levels = [...new Set(indents)].sort((a, b) => a - b);
    return rows.map((row, i) => '  '.repeat(levels.indexOf(indents[i])) + row.getAttribute('title'));`);

test('Tab while a new topic is typed adds a child, and keys typed into the assistant leave the map alone', async () => {
  assert.ok(await click('.qv-topbar__center button', 'New'));
  await waitFor('the new map in editing', () =>
    shell.exec("return document.querySelectorAll('.qv-node.is-editing').length === 1"),
  );
  keys(main, { type: 'Trip' }, 'Tab', { type: 'Flights' }, 'Tab', { type: 'Osaka' }, 'Return');
  const tree = ['Trip', '  Flights', '    Osaka'];
  await waitFor('the typed branch', async () => JSON.stringify(await outlineTree()) === JSON.stringify(tree));

  keys(main, 'ctrl+j');
  await waitFor('the assistant', () => shell.exec("return !!document.querySelector('.qv-ai-popover')"));
  keys(main, { type: 'Suggest hotels' }, 'F2', 'Delete', 'ctrl+z', 'Tab', 'Escape');
  await waitFor('every dialog closed', () => shell.exec("return !document.querySelector('.qv-modal')"));
  assert.equal(await shell.exec("return document.querySelectorAll('.qv-node.is-editing').length"), 0);
  assert.deepEqual(await outlineTree(), tree);
});

// An 8 x 8 PNG for the image chooser.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR42mPQWFCBFTEMLQkALplQAeQ1K34AAAAASUVORK5CYII=',
  'base64',
);

test("an image chosen in the inspector sits beside the topic's text, which undo, redo and F2 keep", async () => {
  const source = join(dir, 'research.qvplan');
  const doc = JSON.parse(documentText('d_research01', 'Plans'));
  const child = {
    id: 'n_child00001',
    parentId: 'n_root000001',
    text: 'User Research',
    children: [],
    meta: doc.meta,
  };
  doc.nodes.n_root000001.children = [child.id];
  doc.nodes[child.id] = child;
  writeFileSync(source, JSON.stringify(doc));
  const picture = join(dir, 'picture.png');
  writeFileSync(picture, PNG);

  await openFromDisk(source);
  await waitFor('the opened tab', async () => (await activeTitle()) === 'Plans');
  // The drawn text, the stored text as the inspector shows it, and how many images the box holds.
  const state = () =>
    shell.exec(`const box = document.querySelector('.qv-node[data-node-id="n_child00001"]');
      return { drawn: box.querySelector('.qv-node__text').innerText,
               stored: document.querySelector('.qv-inspector__textarea')?.value,
               images: box.querySelectorAll('img').length,
               editing: document.querySelectorAll('.qv-node.is-editing').length };`);
  const settled = (images) =>
    waitFor(`the box with ${images} image(s)`, async () => {
      const s = await state();
      return s.images === images && s.editing === 0 ? s : null;
    });
  await shell.exec(`document.querySelector('.qv-node[data-node-id="n_child00001"]')
    .dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }))`);
  assert.ok(await click('button[aria-label="Node properties"]'));
  await waitFor('the inspector', () =>
    shell.exec("return !!document.querySelector('.qv-inspector__textarea')"),
  );
  assert.ok(await click('.qv-inspector button', 'Add Image'));
  await answerSettledChooser('Open', picture);

  const kept = { drawn: 'User Research', stored: 'User Research', editing: 0 };
  assert.deepEqual(await settled(1), { ...kept, images: 1 }, 'image added');
  keys(main, 'ctrl+z');
  assert.deepEqual(await settled(0), { ...kept, images: 0 }, 'undone');
  keys(main, 'ctrl+y');
  assert.deepEqual(await settled(1), { ...kept, images: 1 }, 'redone');
  for (const end of ['Escape', 'Return']) {
    keys(main, 'F2');
    await waitFor('the edit', async () => (await state()).editing === 1);
    assert.equal((await state()).drawn, 'User Research', `the field F2 opens before ${end}`);
    keys(main, end);
    assert.deepEqual(await settled(1), { ...kept, images: 1 }, `F2 then ${end}`);
  }
});

test("the save dialog starts in the folder of the active document's file, not the one used last", async () => {
  const maps = join(dir, 'maps');
  const other = join(dir, 'other');
  mkdirSync(maps);
  mkdirSync(other);
  writeFileSync(join(maps, 'plan.qvplan'), documentText('d_inmaps_001', 'Plan in maps'));
  writeFileSync(join(other, 'other.qvplan'), documentText('d_other_0001', 'Other place'));
  await openFromDisk(join(maps, 'plan.qvplan'));
  await waitFor('the opened tab', async () => (await activeTitle()) === 'Plan in maps');
  await openFromDisk(join(other, 'other.qvplan'));
  await waitFor('the second tab', async () => (await activeTitle()) === 'Other place');

  // Tabs switch on the press of the button.
  await shell.exec(
    "document.querySelector('.qv-tab[title=\"Plan in maps\"]').dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))",
  );
  await waitFor('the first tab again', async () => (await activeTitle()) === 'Plan in maps');
  // A name without a folder is taken in the folder the dialog starts in.
  assert.ok(await click('.qv-topbar__center button', 'Save'));
  await answerSettledChooser('Save', 'plan copy');
  await waitFor('the file beside its source', () => existsSync(join(maps, 'plan copy.qvplan')));
  assert.equal(existsSync(join(other, 'plan copy.qvplan')), false);
});
