// Without its web-view runtime the program explains why in an error dialog, then ends with 101.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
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
