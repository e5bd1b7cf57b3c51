// The first open of a map whose topics hold long texts (500 characters) in the desktop program: the page's
// longest pause from the open to two seconds after it, against the same map with short texts ("Topic 12"),
// in interleaved rounds, at 500 and 5,000 topics.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, mapDocument, waitFor } from '../../shell/tests/e2e/driver.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const WORDS = 'plan review budget launch risk owner draft notes scope later'.split(' ');

function longText(i) {
  let text = `Topic ${i}:`;
  for (let k = i; text.length < 500; k++) text += ` ${WORDS[k % WORDS.length]}`;
  return text.slice(0, 500);
}

// `count` topics in branches of about the square root of `count` each.
function textMap(title, count, text) {
  const meta = { createdAt: 1, updatedAt: 1 };
  const root = { id: 'n_root000001', parentId: null, text: title, children: [], meta };
  const nodes = { [root.id]: root };
  const per = Math.ceil(Math.sqrt(count));
  for (let made = 0; made < count;) {
    const branch = {
      id: `n_${String(made).padStart(9, '0')}`,
      parentId: root.id,
      text: text(made++),
      children: [],
      meta,
    };
    nodes[branch.id] = branch;
    root.children.push(branch.id);
    for (let c = 1; c < per && made < count; c++) {
      const id = `n_${String(made).padStart(9, '0')}`;
      nodes[id] = { id, parentId: branch.id, text: text(made++), children: [], meta };
      branch.children.push(id);
    }
  }
  const id = `d_${title.replace(/\W/g, '').toLowerCase().padEnd(10, '0').slice(0, 10)}`;
  return JSON.stringify(mapDocument({ id, title, rootId: root.id, nodes }));
}

async function longestPause(path, title) {
  const shell = await new Shell().start();
  try {
    await shell.reloadWithStorage({ 'qv_plan:locale:v1': 'en' });
    await shell.exec(`window.__pauses = []; let last = performance.now();
      setInterval(() => { const now = performance.now(); window.__pauses.push(now - last); last = now; }, 10);`);
    await shell.openFromDisk(path);
    await waitFor(
      'the opened map',
      async () =>
        (await shell.exec("return document.querySelector('.qv-tab.is-active')?.getAttribute('title')")) ===
        title,
      120_000,
      20,
    );
    await sleep(2000);
    return Math.max(...(await shell.exec('return window.__pauses')));
  } finally {
    await shell.stop();
  }
}

export async function longTexts(rounds) {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-long-'));
  const rows = [];
  try {
    for (const count of [500, 5000]) {
      const long = join(dir, `long-${count}.qvplan`);
      const short = join(dir, `short-${count}.qvplan`);
      writeFileSync(long, textMap('Long texts', count, longText));
      writeFileSync(
        short,
        textMap('Short texts', count, (i) => `Topic ${i}`),
      );
      const figures = { long: [], short: [] };
      for (let r = 0; r < rounds; r++) {
        figures.long.push(await longestPause(long, 'Long texts'));
        figures.short.push(await longestPause(short, 'Short texts'));
      }
      const l = median(figures.long);
      const s = median(figures.short);
      rows.push({
        topics: count,
        'long texts': Math.round(l),
        'short texts': Math.round(s),
        ratio: Math.round((l / s) * 100) / 100,
      });
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  console.log("\nFirst open of a map of 500-character topics: the page's longest pause, median (ms), beside");
  console.log('the same map of short texts, interleaved rounds');
  console.table(rows);
}
