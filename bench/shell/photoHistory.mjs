// The crash copy and the history of a map of 30 camera-sized photos in the desktop program, each figure
// beside its reference from the same run, in interleaved rounds:
// - the page's longest pause in each autosave period (5 s, one edit each period), against the same map
//   without its pictures, and the photo map with the autosave off (the edit's own pause);
// - a restore of its "open" snapshot from the history dialog, from the press to the drawn map, against
//   opening its file, from the dialog's answer to the drawn map.
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, waitFor } from '../../shell/tests/e2e/driver.mjs';
import { photoMap } from '../../shell/tests/e2e/pictures.mjs';

const PERIOD_MS = 5000;
const PERIODS = 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const shownTitle = (shell) =>
  shell.exec("return document.querySelector('.qv-tab.is-active')?.getAttribute('title')");
// Once the tab shows `title` and two frames have passed: the map is drawn.
const drawn = async (shell, title) => {
  await waitFor('the drawn map', async () => (await shownTitle(shell)) === title, 180_000, 20);
  await shell.run('await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
};

async function oneMap(path, title, { withRestore = false, periodMs = PERIOD_MS } = {}) {
  const shell = await new Shell().start();
  try {
    await shell.reloadWithStorage({
      'qv_plan:locale:v1': 'en',
      'qv_plan:settings:v1': JSON.stringify({ autosaveIntervalMs: periodMs }),
    });
    await shell.openFromDisk(path);
    const answered = Date.now();
    await drawn(shell, title);
    const openMs = Date.now() - answered;
    // The first period after the open hands the pictures over; the figures are the periods after it.
    await sleep(4000);
    await shell.renameActiveTab(`${title} 0`);
    await sleep(PERIOD_MS * 2 + 1000);
    await shell.exec(`window.__gaps = []; let last = performance.now();
      window.__tick = setInterval(() => { const now = performance.now(); window.__gaps.push([now, now - last]); last = now; }, 10);`);
    const started = await shell.exec('return performance.now()');
    for (let i = 1; i <= PERIODS; i++) {
      await shell.renameActiveTab(`${title} ${i}`);
      await sleep(PERIOD_MS);
    }
    const gaps = await shell.exec('clearInterval(window.__tick); return window.__gaps');
    const pauses = Array.from({ length: PERIODS }, (_, p) =>
      Math.max(
        0,
        ...gaps
          .filter(([at]) => at >= started + p * PERIOD_MS && at < started + (p + 1) * PERIOD_MS)
          .map(([, gap]) => gap - 10),
      ),
    );
    let restoreMs = null;
    if (withRestore) {
      await shell.clickSoon('button[aria-label="History snapshots (Ctrl+Shift+H)"]');
      await waitFor(
        'the snapshots',
        () => shell.exec("return document.querySelectorAll('.qv-history__row').length > 0"),
        60_000,
      );
      const pressed = Date.now();
      await shell.exec("document.querySelector('.qv-history__row:last-child .qv-btn--primary').click()");
      await drawn(shell, title);
      restoreMs = Date.now() - pressed;
    }
    return { openMs, pause: median(pauses), restoreMs };
  } finally {
    await shell.stop();
  }
}

export async function photoHistory(rounds) {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-photos-'));
  const rows = [];
  try {
    const map = photoMap({ id: 'd_bench_photos', title: 'Photos', photos: 30, width: 1920, height: 1440 });
    const bare = structuredClone(map.doc);
    for (const node of Object.values(bare.nodes)) delete node.image;
    const photos = join(dir, 'photos.qvplan');
    const plain = join(dir, 'plain.qvplan');
    writeFileSync(photos, map.text);
    writeFileSync(plain, JSON.stringify(bare));
    console.log(
      `\nA map of 30 photos (1920x1440, ${Math.round(statSync(photos).size / 1e5) / 10} MB), autosave every 5 s`,
    );
    for (let r = 0; r < rounds; r++) {
      const withPhotos = await oneMap(photos, 'Photos', { withRestore: true });
      const without = await oneMap(plain, 'Photos');
      const noAutosave = await oneMap(photos, 'Photos', { periodMs: 0 });
      rows.push({
        round: r + 1,
        'pause, photos': withPhotos.pause,
        'pause, no pictures': without.pause,
        'pause, photos, no autosave': noAutosave.pause,
        restore: withPhotos.restoreMs,
        open: withPhotos.openMs,
      });
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  console.log(
    "(pause: the page's longest pause in an autosave period with one edit, ms; restore: the press on",
  );
  console.log(" Restore to the drawn map; open: the Open dialog's answer to the drawn map, ms)");
  console.table(rows.map((x) => Object.fromEntries(Object.entries(x).map(([k, v]) => [k, Math.round(v)]))));
  const m = (k) => Math.round(median(rows.map((x) => x[k])));
  const ratio = (a, b) => Math.round((m(a) / m(b)) * 100) / 100;
  console.log(
    `median: pause ${m('pause, photos')} against ${m('pause, no pictures')} without pictures (${ratio('pause, photos', 'pause, no pictures')}); ` +
      `${m('pause, photos, no autosave')} with the autosave off; restore ${m('restore')} against open ${m('open')} (${ratio('restore', 'open')})`,
  );
}
