// Without its web-view runtime the program explains why in an error dialog, then ends with 101; with it, its
// window shows the page's background from the first frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, copyFileSync, chmodSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor, windowsNamed, keys } from './driver.mjs';

test('a missing web-view runtime shows the error dialog before any window and exits 101', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-noruntime-'));
  const lonely = join(dir, 'sorvia');
  copyFileSync(process.env.SORVIA_BIN, lonely);
  chmodSync(lonely, 0o755);
  const child = spawn(lonely, [], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));

  const timer = setTimeout(() => child.kill(), 60000);
  await waitFor('the error dialog', () => windowsNamed('Error').length > 0);
  assert.deepEqual(windowsNamed('Sorvia'), [], 'no window of the program is shown');
  let code = null;
  exited.then((c) => (code = c));
  for (let attempt = 0; attempt < 5 && code === null; attempt++) {
    await new Promise((r) => setTimeout(r, 700));
    const [current] = windowsNamed('Error');
    if (code === null && current) {
      try {
        keys(current, 'Return');
      } catch {
        // the dialog went away meanwhile
      }
    }
  }
  assert.equal(await exited, 101);
  clearTimeout(timer);
  assert.match(stderr, /Failed to setup app: /);
  assert.deepEqual(windowsNamed('Sorvia'), []);
});

test('from its first frame the window shows the page background of the system theme', () => {
  for (const [theme, background] of [
    [undefined, '#fafaf7'],
    ['Adwaita:dark', '#18181b'],
  ]) {
    const dir = mkdtempSync(join(tmpdir(), 'sorvia-first-frame-'));
    const env = { ...process.env, XDG_DATA_HOME: join(dir, 'data'), XDG_CACHE_HOME: join(dir, 'cache') };
    if (theme) env.GTK_THEME = theme;
    // The GTK window's own grey and both page backgrounds are backgrounds; what shows first is the question.
    const out = execFileSync(
      process.env.SORVIA_FIRST_DRAWING,
      ['Sorvia', '90', 'f6f5f4,fafaf7,18181b', process.env.SORVIA_BIN],
      {
        env,
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'ignore'],
      },
    );
    assert.equal(JSON.parse(out).firstColour, background, theme ?? 'the default theme');
  }
});
