// How long after the last key a brisk typist's editing loop shows on a map of photos, in the desktop program
// with real key events: run under a virtual display by bench/desktop/typingPace.perf.ts, which passes the
// map's file and the first photo topic's id, and prints one line of figures per run.
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, keys, waitFor, xdotool } from '../../shell/tests/e2e/driver.mjs';

const [file, topicId, title, gapText, roundsText] = process.argv.slice(2);
const GAP_MS = Number(gapText);
const ROUND = [
  'Return',
  'o',
  'n',
  'e',
  'Return',
  'Tab',
  't',
  'w',
  'o',
  'Return',
  'Delete',
  'ctrl+z',
  'ctrl+shift+z',
];

const shell = await new Shell().start();
try {
  const main = await shell.mainWindow();
  await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-node.is-root')"));
  keys(main);
  await shell.openFromDisk(file);
  await waitFor(
    'the photo map',
    () =>
      shell.exec("return document.querySelector('.qv-topbar__title')?.textContent === arguments[0]", title),
    120_000,
  );
  await waitFor('its photos', () =>
    shell.exec("return document.querySelectorAll('.qv-canvas img').length > 0"),
  );
  await sleep(3000);
  // The Escape after the loop stamps when the page handled it, and the frame that followed.
  await shell.exec(
    `window.__typed = { keys: 0, escapeAt: 0, shownAt: 0 };
    addEventListener('keydown', (e) => {
      window.__typed.keys++;
      if (e.key !== 'Escape') return;
      window.__typed.escapeAt = performance.timeOrigin + performance.now();
      requestAnimationFrame(() => setTimeout(() => (window.__typed.shownAt = performance.timeOrigin + performance.now()), 0));
    }, true);
    const box = document.querySelector('.qv-canvas > .qv-node[data-node-id="' + arguments[0] + '"]');
    box.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
    box.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, button: 0 }));
    return true;`,
    topicId,
  );
  await sleep(1000);
  const sequence = [...Array.from({ length: Number(roundsText) }, () => ROUND).flat(), 'Escape'];
  const started = Date.now();
  xdotool('key', '--delay', String(GAP_MS), ...sequence);
  const lastKeyAt = Date.now();
  await waitFor('the Escape', () => shell.exec('return window.__typed.shownAt > 0'), 300_000, 50);
  const typed = await shell.exec('return window.__typed');
  console.log(
    `TYPING-RESULT ${JSON.stringify({
      keys: sequence.length,
      seen: typed.keys,
      typingMs: lastKeyAt - started,
      shownAfterLastKeyMs: typed.shownAt - lastKeyAt,
    })}`,
  );
} finally {
  await shell.stop();
}
