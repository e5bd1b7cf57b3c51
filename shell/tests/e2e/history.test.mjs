// The history of a map far larger than the page's storage, in the desktop program: its snapshots are kept
// in the program's data folder, listed by the history dialog and restored from there.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell, mapWithNotes, waitFor } from './driver.mjs';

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
