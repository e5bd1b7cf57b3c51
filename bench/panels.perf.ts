// The editing panels on the 10,000-topic stress map in headless Chromium: the same figures with the
// outline open (its start state) and closed, in interleaved rounds, printed side by side with their
// ratios; and the search hits of one-letter queries from the document's index beside a walk of its
// shown tree. Only soundness is asserted, never a time.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type FileChooser, type Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { searchHits } from '../web/canvas/topics/searchHits';
import { walkSearchHits } from '../web/canvas/topics/testing/walkSearchHits';
import { setLocale } from '../web/i18n';
import { parseDocument } from '../web/model/documentJson';
import { serveDirectory } from '../web/e2e/staticServer';
import { installPaintProbe, median, waitForQuiet } from './render/probes';
import { stressTree, type StressTree } from './render/stressTrees';

const SIZE = 10_000;
const ROUNDS = 3;
const TAB_REPEATS = 5;
const SEARCH_REPEATS = 50;
const EDITS = 10;
const OPENS = 6;
/** The letters typed, one per search; the first is typed first after each open. */
const LETTERS = ['e', 'a', 'o', 'i', 'n'];
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-gpu-vsync',
  '--disable-frame-rate-limit',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
];

type Mode = 'outline open' | 'outline closed';

interface Figures {
  loadMs: number;
  tabMs: number;
  searchKeyMs: number;
}

let browser: Browser;
let served: { url: string; close: () => Promise<void> };
let dir: string;
let tree: StressTree;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-panels-bench-'));
  // The test runner sets NODE_ENV to "test", which would bundle the development build of React.
  const env = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    await build({
      mode: 'production',
      configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
      logLevel: 'warn',
      build: { outDir: join(dir, 'page'), emptyOutDir: true },
    });
  } finally {
    process.env.NODE_ENV = env;
  }
  served = await serveDirectory(join(dir, 'page'));
  setLocale('en'); // the page's language, so its words are the ones typed
  tree = stressTree(SIZE);
  await writeFile(join(dir, 'stress.qvplan'), tree.json);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
});

afterAll(async () => {
  await browser?.close();
  await served?.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

/** Ctrl+O until the open flow's chooser shows: a key sent while the page is still busy can go unseen. */
async function openChooser(page: Page): Promise<FileChooser> {
  for (let attempt = 0; ; attempt++) {
    const chooser = page.waitForEvent('filechooser', { timeout: 10_000 });
    await page.keyboard.press('Control+o');
    try {
      return await chooser;
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
}

/** A fresh page in the given mode that has opened the stress map; the time from the file's arrival to the settled page. */
async function load(mode: Mode): Promise<{ page: Page; loadMs: number }> {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    reducedMotion: 'reduce',
  });
  const page = await context.newPage();
  page.on('dialog', (d) => void d.dismiss());
  await page.goto(served.url);
  await page.waitForSelector('.qv-node');
  if (mode === 'outline closed') {
    await page.getByRole('button', { name: 'Outline' }).click();
    await page.locator('.qv-outline').waitFor({ state: 'detached' });
  }
  await installPaintProbe(page);
  await waitForQuiet(page, 400);
  await page.evaluate(() => {
    const w = window as unknown as { __benchT0: number };
    w.__benchT0 = -1;
    const add = EventTarget.prototype.addEventListener;
    EventTarget.prototype.addEventListener = function (this: EventTarget, ...args: Parameters<typeof add>) {
      if (args[0] === 'change' && this instanceof HTMLInputElement && this.type === 'file') {
        add.call(this, 'change', () => (w.__benchT0 = performance.now()), { once: true });
      }
      return add.apply(this, args);
    };
  });
  await (await openChooser(page)).setFiles(join(dir, 'stress.qvplan'));
  // Reading and laying out the file draws nothing for a while: wait for its root before the quiet.
  await page.locator(`.qv-node[data-node-id="${tree.doc.rootId}"]`).waitFor({ timeout: 120_000 });
  const settled = await waitForQuiet(page, 800);
  const t0 = await page.evaluate(() => (window as unknown as { __benchT0: number }).__benchT0);
  expect(t0).toBeGreaterThan(0);
  const rows = await page.locator('.qv-outline__row').count();
  expect(rows > 0).toBe(mode === 'outline open');
  return { page, loadMs: settled - t0 };
}

declare global {
  interface Window {
    __benchWait: Promise<number>;
  }
}

/** The promise the page keeps for a press, taken once the press has been sent. */
const pressed = (page: Page) => page.evaluate(() => window.__benchWait);

/** Tab on the selected topic until the frame after the new child shows in the canvas and, when open, the outline. */
async function tabToNewChild(page: Page, withOutline: boolean): Promise<number> {
  // Armed before the press is sent: a busy page may run a script sent beside the press after the key.
  await page.evaluate((outline) => {
    window.__benchWait = new Promise<number>((resolve, reject) => {
      const selectors = outline ? ['.qv-node', '.qv-outline__row'] : ['.qv-node'];
      const before = selectors.map((sel) => new Set(document.querySelectorAll(sel)));
      let t0 = -1;
      window.addEventListener('keydown', () => (t0 = performance.now()), { capture: true, once: true });
      const observer = new MutationObserver(() => {
        if (t0 < 0) return;
        const all = selectors.every((sel, i) =>
          [...document.querySelectorAll(sel)].some((el) => !before[i].has(el)),
        );
        if (!all) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0), 0));
      });
      observer.observe(document.body, { subtree: true, childList: true });
      setTimeout(() => reject(new Error('the new child never showed')), 30_000);
    });
  }, withOutline);
  await page.keyboard.press('Tab');
  return pressed(page);
}

/** One letter typed into the search bar until the frame after its counter shows the hits. */
async function searchKey(page: Page, letter: string): Promise<number> {
  await page.keyboard.press('Control+f');
  await page.locator('.qv-search__input').waitFor();
  await waitForQuiet(page, 300);
  await page.evaluate(() => {
    window.__benchWait = new Promise<number>((resolve, reject) => {
      let t0 = -1;
      window.addEventListener('keydown', () => (t0 = performance.now()), { capture: true, once: true });
      const observer = new MutationObserver(() => {
        const count = document.querySelector('.qv-search__count')?.textContent ?? '';
        if (t0 < 0 || !count.includes('/')) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0), 0));
      });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      setTimeout(() => reject(new Error('no hits were counted')), 30_000);
    });
  });
  await page.locator('.qv-search__input').press(letter);
  const ms = await pressed(page);
  await page.keyboard.press('Escape');
  return ms;
}

/** The main root through the palette (selected and centred): at the fitted scale its box is too small to click. */
async function selectMainRoot(page: Page): Promise<void> {
  await page.keyboard.press('Control+k');
  await page.locator('.qv-palette__input').fill(tree.doc.nodes[tree.doc.rootId].text);
  await page
    .locator('.qv-palette__item', { has: page.locator('.qv-palette__hint', { hasText: /^Center Node$/ }) })
    .dispatchEvent('pointerdown');
  await page.locator('.qv-palette').waitFor({ state: 'detached' });
}

async function measure(mode: Mode): Promise<Figures> {
  const { page, loadMs } = await load(mode);
  try {
    const tabs: number[] = [];
    for (let i = 0; i < TAB_REPEATS; i++) {
      await page.keyboard.press('Escape');
      await selectMainRoot(page);
      await waitForQuiet(page, 300);
      tabs.push(await tabToNewChild(page, mode === 'outline open'));
      await waitForQuiet(page, 300);
    }
    await page.keyboard.press('Escape');
    const keys: number[] = [];
    for (const letter of LETTERS.slice(0, 3)) keys.push(await searchKey(page, letter));
    return { loadMs, tabMs: median(tabs), searchKeyMs: median(keys) };
  } finally {
    await page.context().close();
  }
}

const fmt = (x: number) => x.toFixed(1);

function timed(run: () => unknown): number {
  const t0 = performance.now();
  run();
  return performance.now() - t0;
}

/**
 * The hits of one letter as a keystroke asks for them, from the document's index beside a walk of its
 * shown tree (the way they were found before), in interleaved repeats; and the first query of a
 * document, which builds its index: just opened (every topic's texts worked out too), and after an edit
 * (a new document sharing every other topic's record).
 */
function searchFigures(): string[] {
  // Each opened document is a fresh parse, so every topic's texts are worked out again.
  const first = { index: [] as number[], walk: [] as number[] };
  for (let i = 0; i < OPENS; i++) {
    const [a, b] = [parseDocument(tree.json), parseDocument(tree.json)];
    if (i % 2 === 0) {
      first.index.push(timed(() => searchHits(a, LETTERS[0])));
      first.walk.push(timed(() => walkSearchHits(b, LETTERS[0])));
    } else {
      first.walk.push(timed(() => walkSearchHits(b, LETTERS[0])));
      first.index.push(timed(() => searchHits(a, LETTERS[0])));
    }
  }
  const doc = parseDocument(tree.json);
  searchHits(doc, LETTERS[0]);
  const fromIndex: number[] = [];
  const byWalk: number[] = [];
  for (let i = 0; i < SEARCH_REPEATS; i++) {
    const letter = LETTERS[i % LETTERS.length];
    byWalk.push(timed(() => walkSearchHits(doc, letter)));
    fromIndex.push(timed(() => searchHits(doc, letter)));
  }
  const ids = Object.keys(doc.nodes);
  const afterEdit = { index: [] as number[], walk: [] as number[] };
  for (let i = 0; i < EDITS; i++) {
    const id = ids[(i * 997) % ids.length];
    const edited = { ...doc, nodes: { ...doc.nodes, [id]: { ...doc.nodes[id], text: `edited ${i}` } } };
    afterEdit.walk.push(timed(() => walkSearchHits(edited, LETTERS[0])));
    afterEdit.index.push(timed(() => searchHits(edited, LETTERS[0])));
  }
  for (const letter of LETTERS) expect(searchHits(doc, letter)).toEqual(walkSearchHits(doc, letter));
  const hits = searchHits(doc, LETTERS[0]).length;
  expect(hits).toBeGreaterThan(0);
  const row = (label: string, index: number, walk: number) =>
    `${label.padEnd(50)}${index.toFixed(2).padStart(10)}${walk.toFixed(2).padStart(10)}${(index / walk).toFixed(2).padStart(8)}`;
  return [
    '',
    `search hits at ${SIZE} topics ("${LETTERS[0]}": ${hits} hits; ms)        from the index    by a walk   ratio`,
    `${row(`one letter (median of ${SEARCH_REPEATS}; target 4 ms)`, median(fromIndex), median(byWalk))}`,
    `${row(`first query of an opened document (median of ${OPENS})`, median(first.index), median(first.walk))}`,
    `${row(`first query after an edit (median of ${EDITS})`, median(afterEdit.index), median(afterEdit.walk))}`,
  ];
}

test('the editing panels on the 10,000-topic stress map, outline open beside outline closed', async () => {
  const runs: Record<Mode, Figures[]> = { 'outline open': [], 'outline closed': [] };
  await measure('outline closed'); // the browser's warm-up
  for (let round = 0; round < ROUNDS; round++) {
    for (const mode of round % 2 === 0
      ? (['outline open', 'outline closed'] as const)
      : (['outline closed', 'outline open'] as const))
      runs[mode].push(await measure(mode));
  }
  const pick = (mode: Mode, key: keyof Figures) => median(runs[mode].map((r) => r[key]));
  const lines = [
    `panels on ${SIZE} topics (median of ${ROUNDS} interleaved rounds; ms)`,
    'figure                              outline open   outline closed   ratio    cost (target at most 20%)',
  ];
  for (const [key, label] of [
    ['loadMs', 'load to settled page'],
    ['tabMs', 'Tab to new child drawn'],
    ['searchKeyMs', 'one letter to search counter'],
  ] as const) {
    const open = pick('outline open', key);
    const closed = pick('outline closed', key);
    lines.push(
      `${label.padEnd(36)}${fmt(open).padStart(12)}${fmt(closed).padStart(17)}${(open / closed).toFixed(2).padStart(8)}${`${((open / closed - 1) * 100).toFixed(0)}%`.padStart(9)}`,
    );
  }

  lines.push(...searchFigures());
  console.log(lines.join('\n'));
  for (const mode of Object.keys(runs) as Mode[])
    for (const r of runs[mode]) expect(r.loadMs).toBeGreaterThan(0);
});
