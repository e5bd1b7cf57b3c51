// Renders stress maps of 1,000, 5,000 and 10,000 topics in headless Chromium, in our page (opened from
// disk through its own open flow) and in a widely used open-source mind-map view given the same trees, and
// prints both sets of figures with their ratios. Only soundness is asserted, never a time.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  installPaintProbe,
  keyToNewElement,
  median,
  quantile,
  waitForQuiet,
  wheelFrames,
} from './render/probes';
import { servePages, type ServedPages } from './render/pages';
import { stressTree, type StressTree } from './render/stressTrees';

const SIZES = [1_000, 5_000, 10_000];
const WHEEL_FRAMES = 240;
/** Fresh loads per engine and size, interleaved; each figure is the median over them. */
const ROUNDS = 3;
const WARMUP_SIZE = 300;
const ADD_CHILD_REPEATS = 5;
const FRAME_BUDGET_MS = 1000 / 60;

/** Frames as fast as the page can draw them, so frame times show the work rather than the display's rate. */
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-gpu-vsync',
  '--disable-frame-rate-limit',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
];

interface Figures {
  loadMs: number;
  panMedian: number;
  panP95: number;
  zoomMedian: number;
  zoomP95: number;
  addChildMs: number;
}

interface Engine {
  name: string;
  /** Opens a fresh page showing the tree and returns the time from the start of loading to the settled map. */
  load(browser: Browser, tree: StressTree): Promise<{ page: Page; loadMs: number }>;
  wheelTarget: string;
  /** Selects the main root so the next Tab adds a child to it. */
  selectRoot(page: Page, tree: StressTree): Promise<void>;
  newTopicSelector: string;
}

let pages: ServedPages;
let browser: Browser;
const fileDir = { path: '' };

async function newPage(b: Browser, url: string): Promise<Page> {
  const context = await b.newContext({ viewport: { width: 1280, height: 800 }, reducedMotion: 'reduce' });
  const page = await context.newPage();
  page.on('dialog', (d) => void d.dismiss());
  await page.goto(url);
  return page;
}

const ours: Engine = {
  name: 'ours',
  async load(b, tree) {
    const page = await newPage(b, pages.oursUrl);
    await page.waitForSelector('.qv-node');
    await installPaintProbe(page);
    await waitForQuiet(page, 400);
    const file = join(fileDir.path, `stress-${tree.size}.qvplan`);
    await writeFile(file, tree.json);
    // The open flow's file input is not in the document: stamp the moment its file arrives on the input itself.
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
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles(file);
    const settled = await waitForQuiet(page, 800);
    const t0 = await page.evaluate(() => (window as unknown as { __benchT0: number }).__benchT0);
    expect(t0).toBeGreaterThan(0);
    const title = await page.locator('.qv-node[data-node-id]').count();
    expect(title).toBeGreaterThan(0);
    return { page, loadMs: settled - t0 };
  },
  wheelTarget: '.qv-viewport',
  async selectRoot(page, tree) {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+0');
    await page.locator(`.qv-node[data-node-id="${tree.doc.rootId}"]`).click();
  },
  newTopicSelector: '.qv-node',
};

const peer: Engine = {
  name: 'peer',
  async load(b, tree) {
    const page = await newPage(b, pages.peerUrl);
    await page.waitForFunction(
      () => typeof (window as unknown as { peerLoad?: unknown }).peerLoad === 'function',
    );
    await installPaintProbe(page);
    const t0 = await page.evaluate((data) => {
      const start = performance.now();
      (window as unknown as { peerLoad: (d: unknown) => void }).peerLoad(data);
      return start;
    }, tree.peer);
    const settled = await waitForQuiet(page, 800);
    return { page, loadMs: settled - t0 };
  },
  wheelTarget: '.map-container',
  async selectRoot(page, tree) {
    await page.keyboard.press('Escape');
    await page.evaluate((rootId) => {
      const w = window as unknown as {
        peer: { selectNode: (el: unknown) => void; toCenter: () => void; container: HTMLElement };
        peerE: (id: string) => unknown;
      };
      w.peer.toCenter();
      w.peer.selectNode(w.peerE(rootId));
      w.peer.container.focus();
    }, tree.doc.rootId);
  },
  newTopicSelector: '.me-tpc',
};

async function measure(engine: Engine, tree: StressTree): Promise<Figures> {
  const { page, loadMs } = await engine.load(browser, tree);
  try {
    await wheelFrames(page, engine.wheelTarget, 'pan', 20);
    const pan = await wheelFrames(page, engine.wheelTarget, 'pan', WHEEL_FRAMES);
    const zoom = await wheelFrames(page, engine.wheelTarget, 'zoom', WHEEL_FRAMES);
    await waitForQuiet(page, 400);
    const adds: number[] = [];
    for (let i = 0; i < ADD_CHILD_REPEATS; i++) {
      await engine.selectRoot(page, tree);
      await waitForQuiet(page, 300);
      adds.push(await keyToNewElement(page, 'Tab', engine.newTopicSelector));
      await waitForQuiet(page, 300);
    }
    return {
      loadMs,
      panMedian: median(pan),
      panP95: quantile(pan, 0.95),
      zoomMedian: median(zoom),
      zoomP95: quantile(zoom, 0.95),
      addChildMs: median(adds),
    };
  } finally {
    await page.context().close();
  }
}

beforeAll(async () => {
  pages = await servePages();
  fileDir.path = pages.dir;
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
});

afterAll(async () => {
  await browser?.close();
  await pages?.close();
});

const fmt = (x: number) => x.toFixed(1);

function medianFigures(runs: Figures[]): Figures {
  const pick = (key: keyof Figures) => median(runs.map((r) => r[key]));
  return {
    loadMs: pick('loadMs'),
    panMedian: pick('panMedian'),
    panP95: pick('panP95'),
    zoomMedian: pick('zoomMedian'),
    zoomP95: pick('zoomP95'),
    addChildMs: pick('addChildMs'),
  };
}

test('rendering of stress maps beside the peer view', async () => {
  // A first small run of each, so that neither pays for the browser's warm-up in the figures.
  const warmup = stressTree(WARMUP_SIZE);
  await measure(ours, warmup);
  await measure(peer, warmup);
  const rows: string[] = [];
  const header = 'topics  metric                 ours ms   peer ms   ratio';
  rows.push(header, '-'.repeat(header.length));
  for (const size of SIZES) {
    const tree = stressTree(size);
    const oursRuns: Figures[] = [];
    const peerRuns: Figures[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      oursRuns.push(await measure(ours, tree));
      peerRuns.push(await measure(peer, tree));
    }
    const a = medianFigures(oursRuns);
    const b = medianFigures(peerRuns);
    const metrics: Array<[string, keyof Figures]> = [
      ['load to settled', 'loadMs'],
      ['pan frame median', 'panMedian'],
      ['pan frame p95', 'panP95'],
      ['zoom frame median', 'zoomMedian'],
      ['zoom frame p95', 'zoomP95'],
      ['Tab to shown child', 'addChildMs'],
    ];
    for (const [label, key] of metrics) {
      expect(Number.isFinite(a[key]) && Number.isFinite(b[key])).toBe(true);
      rows.push(
        `${String(Object.keys(tree.doc.nodes).length).padStart(6)}  ${label.padEnd(20)} ${fmt(a[key]).padStart(9)} ${fmt(b[key]).padStart(9)} ${(a[key] / b[key]).toFixed(2).padStart(7)}`,
      );
    }
    if (size === 10_000) {
      rows.push(
        `        pan median within ${fmt(FRAME_BUDGET_MS)} ms: ${a.panMedian <= FRAME_BUDGET_MS ? 'yes' : 'no'}`,
      );
    }
  }
  console.log(
    `\nRendering in headless Chromium, median of ${ROUNDS} loads (ratio = ours / peer; target at most 1.00)\n` +
      rows.join('\n'),
  );
});
