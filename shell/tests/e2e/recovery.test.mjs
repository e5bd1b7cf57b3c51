// A crash after an autosave: the program killed outright, restarted on the same data folder, offers the
// document back through its native question, and the recovered document is the one edited before.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  Shell,
  answerFileChooser,
  mapWithNotes,
  startAnsweringRecovery,
  waitFor,
  windowsNamed,
} from './driver.mjs';
import { photoMap, pictureSources } from './pictures.mjs';

const AUTOSAVE_KEY = 'qv_plan:autosave:v1';

// While the recovery question holds the page, the driver's scripts fail; the start waits it out.
// The executable the launch wrapper of this shell started: the child of the wrapper's shell process.
function programPid(shell) {
  const wrapper = join(shell.dir, 'launch.sh');
  const pids = readdirSync('/proc').filter((name) => /^\d+$/.test(name));
  const read = (pid, file) => {
    try {
      return readFileSync(`/proc/${pid}/${file}`, 'utf8');
    } catch {
      return '';
    }
  };
  const parent = pids.find((pid) => read(pid, 'cmdline').split('\0').includes(wrapper));
  assert.ok(parent, 'the launch wrapper runs');
  const child = pids.find(
    (pid) =>
      read(pid, 'stat')
        .replace(/^.*\) /, '')
        .split(' ')[1] === parent,
  );
  assert.ok(child, 'the program runs');
  return Number(child);
}

const shells = [];
after(() => Promise.all(shells.map((shell) => shell.stop())));

test('killed after an autosave, the restarted program offers the edited document and recovers it', async () => {
  const first = await new Shell().start();
  shells.push(first);
  await first.exec("localStorage.setItem('qv_plan:locale:v1', 'en')");

  // The tab title field, as a double click opens it and Enter commits it. (Typed keys do not reach a
  // window that has no focus under a display without a window manager.)
  const title = await first.exec(
    `const tab = document.querySelector('.qv-tab.is-active');
     tab.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
     const field = document.querySelector('.qv-tab__edit');
     field.value = 'Recovered plan';
     field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
     return document.querySelector('.qv-tab.is-active').getAttribute('title');`,
  );
  assert.equal(title, 'Recovered plan');

  // The default period is ten seconds.
  const record = await waitFor(
    'the autosave',
    async () => {
      const text = await first.exec('return localStorage.getItem(arguments[0])', AUTOSAVE_KEY);
      return text && JSON.parse(text).doc.title === 'Recovered plan' ? JSON.parse(text) : null;
    },
    25_000,
    250,
  );
  // The web view's storage reaches its database on a short delay of its own.
  await sleep(3000);
  process.kill(programPid(first), 'SIGKILL');
  await waitFor('the program to end', () => first.exitCode() !== null);
  await first.stop();
  assert.notEqual(first.exitCode(), 0);

  const second = await startAnsweringRecovery({ dataRoot: first.dataRoot }, 'Return', shells);

  const tab = await waitFor('the recovered tab', () =>
    second.exec(`const tab = document.querySelector('.qv-tab.is-active');
      return tab && tab.getAttribute('title') === 'Recovered plan' ? { dirty: tab.classList.contains('is-dirty'), tabs: document.querySelectorAll('.qv-tab').length } : null;`),
  );
  // In place of the sample, dirty: it exists in no file yet.
  assert.deepEqual(tab, { dirty: true, tabs: 1 });

  // Saved through the native dialog, the file holds exactly the document that was autosaved.
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-recovery-'));
  await second.exec(
    "setTimeout(() => [...document.querySelectorAll('.qv-topbar__center button')].find((b) => b.textContent.includes('Save')).click(), 50)",
  );
  await waitFor('the save dialog', () => windowsNamed('Save')[0]);
  await sleep(1000);
  await answerFileChooser('Save', join(dir, 'recovered'));
  const saved = await waitFor('the saved file', () => {
    try {
      return JSON.parse(readFileSync(join(dir, 'recovered.qvplan'), 'utf8'));
    } catch {
      return null;
    }
  });
  assert.deepEqual(saved, record.doc);
  await waitFor('the saved tab', () => second.exec("return !document.querySelector('.qv-tab.is-dirty')"));
  assert.equal(await second.exec('return localStorage.getItem(arguments[0])', AUTOSAVE_KEY), null);
  assert.equal(await second.close(), 0);
});

// A map of about 8 MB: forty topics with long notes, over the page storage's quota of about 5 MB.
const largeDocumentText = () =>
  mapWithNotes({
    id: 'd_large00001',
    title: 'Large plan',
    notes: Array.from({ length: 40 }, (_, i) => `${i} `.repeat(100_000).slice(0, 200_000)),
  });

const copyFile = (shell) => join(shell.dataRoot, 'data', 'com.qvplan.app', 'autosave-record.json');
const readCopy = (shell) =>
  existsSync(copyFile(shell)) ? JSON.parse(readFileSync(copyFile(shell), 'utf8')) : null;

async function killOutright(shell) {
  process.kill(programPid(shell), 'SIGKILL');
  await waitFor('the program to end', () => shell.exitCode() !== null);
  await shell.stop();
  assert.notEqual(shell.exitCode(), 0);
}

// A shell with the large map open from disk and its tab renamed to `title`, the autosave period `periodMs`.
async function openLargeMap(periodMs, title) {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-recovery-'));
  const file = join(dir, 'large.qvplan');
  writeFileSync(file, largeDocumentText());
  assert.ok(readFileSync(file).length > 8_000_000);

  const shell = await new Shell().start();
  shells.push(shell);
  await shell.reloadWithStorage({
    'qv_plan:locale:v1': 'en',
    'qv_plan:settings:v1': JSON.stringify({ autosaveIntervalMs: periodMs }),
  });
  await shell.openFromDisk(file);
  await waitFor('the opened map', () =>
    shell.exec("return document.querySelector('.qv-tab.is-active')?.getAttribute('title') === 'Large plan'"),
  );
  // Opening clears the record and the change: the edit is what the autosave writes.
  assert.equal(await shell.renameActiveTab(title), title);
  return shell;
}

const recoveredTab = (shell, title) =>
  waitFor('the recovered tab', () =>
    shell.exec(
      `const tab = document.querySelector('.qv-tab.is-active');
       return tab && tab.getAttribute('title') === arguments[0] ? { dirty: tab.classList.contains('is-dirty'), tabs: document.querySelectorAll('.qv-tab').length } : null;`,
      title,
    ),
  );

test('a map over the storage quota keeps its crash copy in the data folder, until Cancel discards it', async () => {
  const first = await openLargeMap(5000, 'Large plan, edited');
  const record = await waitFor(
    'the crash copy',
    () => readCopy(first)?.doc.title === 'Large plan, edited' && readCopy(first),
    20_000,
    250,
  );
  assert.equal(Object.keys(record.doc.nodes).length, 41);
  assert.equal(await first.exec('return localStorage.getItem(arguments[0])', AUTOSAVE_KEY), null);
  await killOutright(first);

  // OK: the map comes back, dirty, and its copy stays until a write replaces it or a flow clears it.
  const second = await startAnsweringRecovery({ dataRoot: first.dataRoot }, 'Return', shells);
  assert.deepEqual(await recoveredTab(second, 'Large plan, edited'), { dirty: true, tabs: 1 });
  assert.ok(readCopy(second));
  await killOutright(second);

  // Cancel discards it: the next start finds no copy anywhere.
  const third = await startAnsweringRecovery({ dataRoot: first.dataRoot }, 'Escape', shells);
  await waitFor('the copy to go', () => !existsSync(copyFile(third)));
  assert.notEqual(
    await third.exec("return document.querySelector('.qv-tab.is-active').getAttribute('title')"),
    'Large plan, edited',
  );
  assert.equal(await third.exec('return localStorage.getItem(arguments[0])', AUTOSAVE_KEY), null);
  assert.equal(await third.close(), 0);
  assert.equal(existsSync(copyFile(third)), false);
});

test("closed at once after an edit, the window writes the large map's copy before the program ends", async () => {
  // With the period off, only the page's hide and unload handlers write.
  const first = await openLargeMap(0, 'Closed at once');
  assert.equal(existsSync(copyFile(first)), false);
  assert.equal(await first.close({ answer: 'Return' }), 0);
  assert.equal(readCopy(first)?.doc.title, 'Closed at once');

  const second = await startAnsweringRecovery({ dataRoot: first.dataRoot }, 'Return', shells);
  assert.deepEqual(await recoveredTab(second, 'Closed at once'), { dirty: true, tabs: 1 });
  assert.equal(await second.close({ answer: 'Return' }), 0);
});

test('killed after an autosave of a photo map, the restarted program gives back every picture as it was', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-recovery-'));
  const file = join(dir, 'trip.qvplan');
  const map = photoMap({ id: 'd_trip000002', title: 'Trip', photos: 6 });
  writeFileSync(file, map.text);
  const first = await new Shell().start();
  shells.push(first);
  await first.reloadWithStorage({
    'qv_plan:locale:v1': 'en',
    'qv_plan:settings:v1': JSON.stringify({ autosaveIntervalMs: 5000 }),
  });
  await first.openFromDisk(file);
  await waitFor('the opened map', () =>
    first.exec("return document.querySelector('.qv-tab.is-active')?.getAttribute('title') === 'Trip'"),
  );
  assert.equal(await first.renameActiveTab('Trip, edited'), 'Trip, edited');

  // The record holds the map's structure and names the six pictures the data folder keeps, once each.
  const record = await waitFor(
    'the crash copy',
    () => readCopy(first)?.doc.title === 'Trip, edited' && readCopy(first),
    30_000,
    250,
  );
  assert.ok(
    statSync(copyFile(first)).size < 100_000,
    `the record holds ${statSync(copyFile(first)).size} bytes`,
  );
  assert.deepEqual(record.pictures.map(({ nodes }) => nodes.length).sort(), [1, 1, 1, 1, 1, 2]);
  const folder = join(first.dataRoot, 'data', 'com.qvplan.app', 'pictures');
  assert.equal(readdirSync(folder).length, 6);
  await killOutright(first);

  const second = await startAnsweringRecovery({ dataRoot: first.dataRoot }, 'Return', shells);
  assert.deepEqual(await recoveredTab(second, 'Trip, edited'), { dirty: true, tabs: 1 });
  const saved = JSON.parse(readFileSync(await second.saveAs(join(dir, 'recovered')), 'utf8'));
  assert.deepEqual(pictureSources(saved), pictureSources(map.doc));
  assert.deepEqual({ ...saved, title: map.doc.title, meta: map.doc.meta }, map.doc);
  // Saved, the map needs no crash copy; its snapshots name the same six pictures, and add none.
  await waitFor('the copy to go', () => !existsSync(copyFile(second)));
  assert.equal(readdirSync(folder).length, 6);
  assert.equal(await second.close(), 0);
});
