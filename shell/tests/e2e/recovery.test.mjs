// A crash after an autosave: the program killed outright, restarted on the same data folder, offers the
// document back through its native question, and the recovered document is the one edited before.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  chmodSync,
  closeSync,
  existsSync,
  lstatSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readFileSync,
  readdirSync,
  statSync,
  writeFileSync,
  writeSync,
} from 'node:fs';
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
const dataFolder = (shell) => join(shell.dataRoot, 'data', 'com.qvplan.app');
const copyFile = (shell) => join(dataFolder(shell), 'autosave-record.json');
const readCopy = (shell) =>
  existsSync(copyFile(shell)) ? JSON.parse(readFileSync(copyFile(shell), 'utf8')) : null;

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

  // The default period is ten seconds. Whatever its size, the record is the shell's file, not the
  // web view's storage, whose failed disk writes the page never hears of.
  const record = await waitFor(
    'the autosave',
    () => readCopy(first)?.doc.title === 'Recovered plan' && readCopy(first),
    25_000,
    250,
  );
  assert.equal(await first.exec('return localStorage.getItem(arguments[0])', AUTOSAVE_KEY), null);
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

// Writes to `folder`'s disk until not one more byte fits.
function fillToTheLastByte(folder) {
  const fd = openSync(join(folder, 'filler'), 'w');
  try {
    for (let chunk = 1 << 20; chunk >= 1; chunk >>= 1) {
      const bytes = Buffer.alloc(chunk, 1);
      for (;;) {
        try {
          if (writeSync(fd, bytes) < chunk) break;
        } catch (error) {
          if (error.code === 'ENOSPC') break;
          throw error;
        }
      }
    }
  } finally {
    closeSync(fd);
  }
}

const mounts = [];
after(() => {
  for (const folder of mounts) execFileSync('umount', ['-l', folder]);
});

const noticeText = (shell) =>
  shell.exec("return document.querySelector('.qv-crash-copy-notice')?.textContent ?? null");

test('on a full disk the sample map says it has no crash copy, until it is saved', async (t) => {
  if (process.getuid?.() !== 0) return t.skip('a small disk of its own needs root to mount');
  const shell = new Shell();
  // The data folder on a disk of its own, so it can be filled without filling anything else.
  mkdirSync(dataFolder(shell), { recursive: true });
  execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=16m,mode=0700', 'tmpfs', dataFolder(shell)]);
  mounts.push(dataFolder(shell));
  await shell.start();
  shells.push(shell);
  await shell.reloadWithStorage({
    'qv_plan:locale:v1': 'en',
    'qv_plan:settings:v1': JSON.stringify({ autosaveIntervalMs: 2000 }),
  });
  // The web view's storage reaches its database on a short delay of its own.
  await sleep(2000);
  fillToTheLastByte(dataFolder(shell));

  assert.equal(await shell.renameActiveTab('Full disk plan'), 'Full disk plan');
  const notice = await waitFor('the notice', () => noticeText(shell), 20_000, 250);
  assert.match(notice, /"Full disk plan" has no crash copy: the storage is full/);
  assert.equal(readCopy(shell), null);
  assert.deepEqual(
    readdirSync(dataFolder(shell)).filter((name) => name.endsWith('.tmp')),
    [],
  );

  // Saved to a file elsewhere, the map needs no crash copy: the notice goes.
  const saved = await shell.saveAs(join(mkdtempSync(join(tmpdir(), 'sorvia-full-')), 'saved'));
  await waitFor('the saved file', () => existsSync(saved));
  await waitFor('the notice to go', async () => (await noticeText(shell)) === null);
  assert.equal(await shell.close(), 0);
});

test('a start removes the temporaries killed writes left, and the data folder is private after a run', async () => {
  const shell = new Shell();
  const data = dataFolder(shell);
  const history = join(data, 'history');
  mkdirSync(history, { recursive: true });
  chmodSync(data, 0o755);
  chmodSync(history, 0o755);
  const list = `${Buffer.from('d_kept').toString('hex')}.json`;
  const real = { [join(history, list)]: '[]', [join(data, 'notes.txt')]: 'mine' };
  const unrelated = join(data, '.notes.txt.0123456789abcdef.tmp');
  real[unrelated] = 'mine too';
  for (const [path, text] of Object.entries(real)) writeFileSync(path, text, { mode: 0o644 });
  const temporaries = [
    join(data, '.autosave-record.json.0123456789abcdef.tmp'),
    join(history, `.${list}.fedcba9876543210.tmp`),
  ];
  for (const path of temporaries) writeFileSync(path, 'x'.repeat(4096));

  const mask = process.umask(0o022);
  try {
    await shell.start();
  } finally {
    process.umask(mask);
  }
  shells.push(shell);
  assert.deepEqual(
    temporaries.filter((path) => existsSync(path)),
    [],
  );
  for (const [path, text] of Object.entries(real)) assert.equal(readFileSync(path, 'utf8'), text);

  // A run that writes the web view's storage and the crash copy.
  await shell.reloadWithStorage({
    'qv_plan:locale:v1': 'en',
    'qv_plan:settings:v1': JSON.stringify({ autosaveIntervalMs: 2000 }),
  });
  await shell.renameActiveTab('Private plan');
  await waitFor('the crash copy', () => readCopy(shell)?.doc.title === 'Private plan', 20_000, 250);
  assert.equal(await shell.close({ answer: 'Return' }), 0);

  const modes = [];
  const walk = (path) => {
    const stat = lstatSync(path);
    if (stat.isSymbolicLink()) return;
    modes.push([path.slice(data.length) || '/', (stat.mode & 0o777).toString(8)]);
    if (stat.isDirectory()) for (const name of readdirSync(path)) walk(join(path, name));
  };
  walk(data);
  assert.ok(
    modes.some(([path]) => path.endsWith('.localstorage')),
    'the web view kept its storage there',
  );
  // Folders 700, files 600; the single-program socket only needs to be the user's alone.
  const wanted = (stat) => (stat.isDirectory() ? ['700'] : stat.isSocket() ? ['700', '600'] : ['600']);
  assert.deepEqual(
    modes.filter(([path, mode]) => !wanted(lstatSync(join(data, path))).includes(mode)),
    [],
  );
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
