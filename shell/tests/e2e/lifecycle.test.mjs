// Start, close and restart of the real executable.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { Shell } from './driver.mjs';

function windowGeometry(id) {
  const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  const num = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
  const hints = execFileSync('xprop', ['-id', id, 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
  const min = /minimum size: (\d+) by (\d+)/.exec(hints);
  return {
    x: num('Absolute upper-left X'),
    y: num('Absolute upper-left Y'),
    width: num('Width'),
    height: num('Height'),
    min: min ? [Number(min[1]), Number(min[2])] : null,
  };
}

test('window size and position; closing exits 0 after the page hid and unloaded; storage survives', async () => {
  const first = await new Shell().start();
  const id = await first.mainWindow();
  const g = windowGeometry(id);
  assert.deepEqual([g.width, g.height], [1280, 800]);
  assert.deepEqual(g.min, [800, 600]);
  // Centred on the 1600 x 1000 virtual screen.
  assert.deepEqual([g.x, g.y], [160, 100]);

  await first.exec(`
    localStorage.setItem('e2e-written', 'during the run');
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') localStorage.setItem('e2e-hidden', 'yes');
    });
    window.addEventListener('pagehide', () => localStorage.setItem('e2e-pagehide', 'yes'));`);
  assert.equal(await first.close(), 0);

  const second = await new Shell({ dataRoot: first.dataRoot }).start();
  const stored = await second.exec(
    "return ['e2e-written', 'e2e-hidden', 'e2e-pagehide'].map((k) => localStorage.getItem(k))",
  );
  assert.deepEqual(stored, ['during the run', 'yes', 'yes']);
  assert.equal(await second.close(), 0);

  // Another data folder is other storage.
  const fresh = await new Shell().start();
  assert.equal(await fresh.exec("return localStorage.getItem('e2e-written')"), null);
  await fresh.stop();
});
