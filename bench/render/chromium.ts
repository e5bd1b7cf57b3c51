// One measured round of our page and of the peer view in headless Chromium. Both open their file from disk
// through Ctrl+O and a file chooser, and are measured at our fit scale and at our scale 1 (the peer is set
// to the very scale our view reached), centred on the central topic.
import { chromium, type Browser, type FileChooser, type Page } from 'playwright-core';
import {
  boxSizes,
  canvasView,
  geometry,
  installChangeProbe,
  resetFileStamp,
  type Extent,
} from './inPage.mjs';
import {
  OURS,
  PEER,
  SCALE_ONE,
  addChildTimes,
  extentOf,
  firstDrawnMs,
  gestureFigures,
  oursToScaleOne,
  oursViewKeeper,
  settle,
  type Driver,
  type ViewFigures,
} from './rounds.mjs';
import type { StressTree } from './stressTrees';

const VIEWPORT = { width: 1280, height: 800 };
const CHOOSER_TIMEOUT_MS = 20_000;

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

export function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface RoundFigures {
  loadMs: number;
  /** From the file's arrival to the first frame that showed every box in the view with its text. */
  firstDrawnMs: number;
  /** The scale of the fitted view, and of scale 1, that the gestures ran at. */
  fitScale: number;
  oneScale: number;
  fit: ViewFigures;
  one: ViewFigures;
  addChildMs: number;
  extent: Extent | null;
  /** Box sizes by topic id at scale 1, for checking that both views draw the same boxes. */
  sizes: Record<string, [number, number]>;
}

export interface OursRound extends RoundFigures {
  viewport: Rect;
}

export interface TreeFiles {
  ours: string;
  peer: string;
}

export function playwrightDriver(page: Page): Driver {
  return {
    // The in-page functions take plain data, which Playwright passes through unchanged.
    evaluate: <A, R>(fn: (arg: A) => R | Promise<R>, arg: A) =>
      page.evaluate(fn as (arg: unknown) => R | Promise<R>, arg as unknown),
    press: (chord) => page.keyboard.press(chord),
    clickAt: (x, y) => page.mouse.click(x, y),
  };
}

/** The file choosers each page has opened and the driver has not answered yet. */
const choosers = new WeakMap<Page, { ready: FileChooser[]; waiting: Array<(c: FileChooser) => void> }>();

async function newPage(browser: Browser, url: string): Promise<Page> {
  const context = await browser.newContext({ viewport: VIEWPORT, reducedMotion: 'reduce' });
  const page = await context.newPage();
  page.on('dialog', (d) => void d.dismiss());
  // Listening from the start: the interception of file choosers is switched on asynchronously when the
  // first listener comes, so a listener added just before the key press can miss the chooser it opens.
  const queue = { ready: [] as FileChooser[], waiting: [] as Array<(c: FileChooser) => void> };
  choosers.set(page, queue);
  page.on('filechooser', (c) => {
    const waiter = queue.waiting.shift();
    if (waiter) waiter(c);
    else queue.ready.push(c);
  });
  await page.goto(url);
  return page;
}

function nextChooser(page: Page): Promise<FileChooser> {
  const queue = choosers.get(page);
  if (!queue) return Promise.reject(new Error('the page does not listen for file choosers'));
  const ready = queue.ready.shift();
  if (ready) return Promise.resolve(ready);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      queue.waiting.splice(queue.waiting.indexOf(take), 1);
      reject(new Error(`no file chooser opened within ${CHOOSER_TIMEOUT_MS} ms of Ctrl+O`));
    }, CHOOSER_TIMEOUT_MS);
    const take = (c: FileChooser) => {
      clearTimeout(timer);
      resolve(c);
    };
    queue.waiting.push(take);
  });
}

/**
 * Opens `path` as a user does, and returns the page's times of the file's arrival and of the settled map's
 * last change.
 */
export async function openThroughChooser(
  page: Page,
  drv: Driver,
  path: string,
  settled: () => ReturnType<typeof settle>,
): Promise<{ fileAt: number; settledAt: number }> {
  await drv.evaluate(resetFileStamp, undefined);
  const chooser = nextChooser(page);
  await page.keyboard.press('Control+o');
  await (await chooser).setFiles(path);
  const done = await settled();
  if (done.fileAt < 0) throw new Error('the chosen file never reached the page');
  return { fileAt: done.fileAt, settledAt: done.settledAt };
}

const loadTime = (t: { fileAt: number; settledAt: number }) => t.settledAt - t.fileAt;

export interface ReadyPage {
  page: Page;
  drv: Driver;
}

/** Our page with its sample drawn, fitted and settled, so the key handler is in place, and the probe armed. */
export async function oursBeforeOpen(browser: Browser, url: string): Promise<ReadyPage> {
  const page = await newPage(browser, url);
  const drv = playwrightDriver(page);
  await page.waitForSelector('.qv-node');
  await drv.evaluate(installChangeProbe, '.qv-hud');
  await settle(drv, OURS);
  return { page, drv };
}

/** The peer page in our viewport's place, ready for Ctrl+O, and the probe armed. */
export async function peerBeforeOpen(browser: Browser, url: string, viewport: Rect): Promise<ReadyPage> {
  const place = new URLSearchParams({
    x: String(viewport.x),
    y: String(viewport.y),
    w: String(viewport.width),
    h: String(viewport.height),
  });
  const page = await newPage(browser, `${url}?${place}`);
  const drv = playwrightDriver(page);
  await page.waitForSelector('body[data-ready]');
  await drv.evaluate(installChangeProbe, null);
  return { page, drv };
}

export interface OpenedView {
  page: Page;
  drv: Driver;
  loadMs: number;
  firstDrawnMs: number;
}

/** Our page with the tree's file opened and settled; also our viewport's place, for the peer page. */
export async function openOurs(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
): Promise<OpenedView & { viewport: Rect }> {
  const { page, drv } = await oursBeforeOpen(browser, url);
  const opened = await openThroughChooser(page, drv, file, () =>
    settle(drv, OURS, { activeTabTitle: tree.doc.title }),
  );
  const loadMs = loadTime(opened);
  const firstDrawn = await firstDrawnMs(drv, OURS, opened.fileAt);
  const { viewport } = await drv.evaluate(geometry, {
    viewport: OURS.viewport,
    box: OURS.root(tree.doc.rootId),
  });
  return { page, drv, loadMs, firstDrawnMs: firstDrawn, viewport };
}

/** The peer page in our viewport's place with the tree's file opened and settled. */
export async function openPeer(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
  viewport: Rect,
): Promise<OpenedView> {
  const { page, drv } = await peerBeforeOpen(browser, url, viewport);
  const opened = await openThroughChooser(page, drv, file, () => settle(drv, PEER, { atLeast: tree.size }));
  const firstDrawn = await firstDrawnMs(drv, PEER, opened.fileAt);
  return { page, drv, loadMs: loadTime(opened), firstDrawnMs: firstDrawn };
}

export async function oursScale(drv: Driver): Promise<number> {
  return (await drv.evaluate(canvasView, undefined))?.scale ?? NaN;
}

/** The peer view at `scale`, centred on its central topic; returns the scale it reports. */
export function peerAt(page: Page, scale: number): Promise<number> {
  return page.evaluate((s) => (window as unknown as { peerAt(s: number): number }).peerAt(s), scale);
}

export async function oursRound(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
): Promise<OursRound> {
  const { page, drv, loadMs, firstDrawnMs: firstDrawn, viewport } = await openOurs(browser, url, tree, file);
  try {
    const fitScale = await oursScale(drv);
    const fit = await gestureFigures(drv, OURS);
    const oneScale = await oursToScaleOne(drv, tree.doc.rootId);
    const extent = await extentOf(drv, 'ours');
    const sizes = await drv.evaluate(boxSizes, {
      boxClass: OURS.boxClass,
      attr: OURS.idAttr,
      prefix: OURS.idPrefix,
    });
    const one = await gestureFigures(drv, OURS);
    const addChildMs = await addChildTimes(drv, OURS, OURS.root(tree.doc.rootId), await oursViewKeeper(drv));
    return {
      loadMs,
      firstDrawnMs: firstDrawn,
      fitScale,
      oneScale,
      fit,
      one,
      addChildMs,
      extent,
      sizes,
      viewport,
    };
  } finally {
    await page.context().close();
  }
}

export async function peerRound(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
  viewport: Rect,
  fitScale: number,
): Promise<RoundFigures> {
  const { page, drv, loadMs, firstDrawnMs: firstDrawn } = await openPeer(browser, url, tree, file, viewport);
  try {
    const atFit = await peerAt(page, fitScale);
    const fit = await gestureFigures(drv, PEER);
    const atOne = await peerAt(page, SCALE_ONE);
    const extent = await extentOf(drv, 'peer');
    const sizes = await drv.evaluate(boxSizes, {
      boxClass: PEER.boxClass,
      attr: PEER.idAttr,
      prefix: PEER.idPrefix,
    });
    const one = await gestureFigures(drv, PEER);
    const addChildMs = await addChildTimes(drv, PEER, PEER.root(tree.doc.rootId), () =>
      peerAt(page, SCALE_ONE),
    );
    return {
      loadMs,
      firstDrawnMs: firstDrawn,
      fitScale: atFit,
      oneScale: atOne,
      fit,
      one,
      addChildMs,
      extent,
      sizes,
    };
  } finally {
    await page.context().close();
  }
}
