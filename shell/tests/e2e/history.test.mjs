// The history of a map far larger than the page's storage, in the desktop program: its snapshots are kept
// in the program's data folder, listed by the history dialog and restored from there.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell, mapWithNotes, waitFor } from './driver.mjs';
import { photoMap, pictureSources } from './pictures.mjs';

const shells = [];
after(() => Promise.all(shells.map((shell) => shell.stop())));

const rows = (shell) =>
  shell.exec(`return [...document.querySelectorAll('.qv-history__row')].map((row) =>
    row.querySelector('.qv-history__reason').className.split('--')[1] + ':' +
    row.querySelector('.qv-history__row-doctitle').textContent)`);

const activeTab = (shell) =>
  shell.exec(`const tab = document.querySelector('.qv-tab.is-active');
    return { title: tab.getAttribute('title'), dirty: tab.classList.contains('is-dirty') }`);

test('an 8 MB map that does not compress keeps its "open" and "manual" snapshots and restores from them', async () => {
  // Like a map of photos: forty topics of notes that compress no further, over 8 MB in all.
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-history-'));
  const file = join(dir, 'photos.qvplan');
  const notes = Array.from({ length: 40 }, () => randomBytes(150_000).toString('base64'));
  writeFileSync(file, mapWithNotes({ id: 'd_photos0001', title: 'Photos', notes }));
  assert.ok(statSync(file).size > 8_000_000);

  const shell = await new Shell().start();
  shells.push(shell);
  await shell.reloadWithStorage({ 'qv_plan:locale:v1': 'en' });
  await shell.openFromDisk(file);
  await waitFor('the opened map', async () => (await activeTab(shell)).title === 'Photos', 30_000);
  assert.equal(await shell.renameActiveTab('Photos, edited'), 'Photos, edited');
  await shell.saveAs(join(dir, 'edited'));
  await waitFor('the saved tab', async () => !(await activeTab(shell)).dirty, 30_000);

  assert.ok(await shell.clickSoon('button[aria-label="History snapshots (Ctrl+Shift+H)"]'));
  await waitFor('both snapshots', async () => (await rows(shell)).length === 2, 60_000, 250);
  assert.deepEqual(await rows(shell), ['manual:Photos, edited', 'open:Photos']);
  // The map's list is one file of the data folder, the user's alone; the page's storage holds none.
  const folder = join(shell.dataRoot, 'data', 'com.qvplan.app', 'history');
  const [list] = readdirSync(folder);
  assert.equal(list, `${Buffer.from('d_photos0001').toString('hex')}.json`);
  assert.equal(statSync(join(folder, list)).mode & 0o777, 0o600);
  assert.ok(statSync(join(folder, list)).size > 16_000_000);
  assert.equal(await shell.exec("return localStorage.getItem('qv_plan:snap:d_photos0001')"), null);

  // Restoring the "open" snapshot gives the map as it was opened and keeps the edited one first.
  assert.ok(await shell.clickSoon('.qv-history__row:last-child .qv-btn--primary'));
  await waitFor('the restored map', async () => (await activeTab(shell)).title === 'Photos', 60_000, 250);
  assert.deepEqual(await activeTab(shell), { title: 'Photos', dirty: false });
  assert.equal(await shell.exec("return document.querySelectorAll('.qv-node').length"), 41);
  assert.ok(await shell.clickSoon('button[aria-label="History snapshots (Ctrl+Shift+H)"]'));
  await waitFor('three snapshots', async () => (await rows(shell)).length === 3, 60_000, 250);
  assert.deepEqual(await rows(shell), ['pre-restore:Photos, edited', 'manual:Photos, edited', 'open:Photos']);
  assert.equal(await shell.close(), 0);
});

// The pictures the data folder keeps: each file's SHA-256 and size, by name.
function keptPictures(shell) {
  const folder = join(shell.dataRoot, 'data', 'com.qvplan.app', 'pictures');
  if (!existsSync(folder)) return [];
  return readdirSync(folder).map((name) => {
    const bytes = readFileSync(join(folder, name));
    const mode = statSync(join(folder, name)).mode & 0o777;
    return { name, sha256: createHash('sha256').update(bytes).digest('hex'), size: bytes.length, mode };
  });
}

test('the snapshots of a photo map keep each picture once, and a restore gives back its very bytes', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-history-'));
  const file = join(dir, 'trip.qvplan');
  const map = photoMap({ id: 'd_trip000001', title: 'Trip', photos: 6 });
  writeFileSync(file, map.text);

  const shell = await new Shell().start();
  shells.push(shell);
  await shell.reloadWithStorage({ 'qv_plan:locale:v1': 'en' });
  await shell.openFromDisk(file);
  await waitFor('the opened map', async () => (await activeTab(shell)).title === 'Trip', 30_000);
  assert.equal(await shell.renameActiveTab('Trip, edited'), 'Trip, edited');
  await shell.saveAs(join(dir, 'edited'));
  await waitFor('the saved tab', async () => !(await activeTab(shell)).dirty, 30_000);
  assert.ok(await shell.clickSoon('button[aria-label="History snapshots (Ctrl+Shift+H)"]'));
  await waitFor('both snapshots', async () => (await rows(shell)).length === 2, 60_000, 250);
  assert.deepEqual(await rows(shell), ['manual:Trip, edited', 'open:Trip']);

  // Two snapshots, six pictures (one of them shown twice): six files, each a picture's own bytes, named by
  // their hash and the user's alone; the list holds the structure only.
  const expected = map.pictures.map((png) => createHash('sha256').update(png).digest('hex')).sort();
  const kept = keptPictures(shell);
  assert.deepEqual(kept.map(({ name }) => name).sort(), expected);
  assert.ok(kept.every(({ name, sha256, mode }) => name === sha256 && mode === 0o600));
  assert.equal(
    kept.reduce((sum, { size }) => sum + size, 0),
    map.pictures.reduce((sum, png) => sum + png.length, 0),
  );
  const list = join(
    shell.dataRoot,
    'data',
    'com.qvplan.app',
    'history',
    `${Buffer.from('d_trip000001').toString('hex')}.json`,
  );
  assert.ok(statSync(list).size < 100_000, `the list holds ${statSync(list).size} bytes`);

  // Restoring the "open" snapshot gives back the map as it was opened, every picture's text the same.
  assert.ok(await shell.clickSoon('.qv-history__row:last-child .qv-btn--primary'));
  await waitFor('the restored map', async () => (await activeTab(shell)).title === 'Trip', 60_000, 250);
  const saved = JSON.parse(readFileSync(await shell.saveAs(join(dir, 'restored')), 'utf8'));
  assert.deepEqual(pictureSources(saved), pictureSources(map.doc));
  assert.deepEqual({ ...saved, meta: map.doc.meta }, map.doc);
  // The "pre-restore" snapshot adds no picture.
  assert.ok(await shell.clickSoon('button[aria-label="History snapshots (Ctrl+Shift+H)"]'));
  await waitFor('three snapshots', async () => (await rows(shell)).length === 3, 60_000, 250);
  assert.equal(keptPictures(shell).length, 6);
  assert.equal(await shell.close(), 0);
});
