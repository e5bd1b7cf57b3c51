// Desktop program benchmark, each figure beside its reference from the same run:
// - start-up: process start to the page's first drawing, ours against a minimal GTK window with a WebKitGTK
//   view showing an empty page (the floor), in interleaved rounds, seen from the X server; and from our
//   window's first appearance to the drawn map beside the same page's own time from navigation to its drawn
//   map in Chromium, interleaved with the same rounds;
// - "plugin:fs|read_file" and "plugin:fs|write_file" over the bridge against native reads and writes of the
//   same files, interleaved;
// - opening a 16 MiB document through the Open menu and the native dialog: from the dialog's answer to the
//   drawn map, split into transfer, parse and layout;
// - the autosave and a restore of a map of photos (photoHistory.mjs);
// - the first open of a map of long topic texts (longTexts.mjs).
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import { loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import {
  closeSync,
  fsyncSync,
  mkdtempSync,
  openSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
  writeSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, answerFileChooser, keys, waitFor, windowsNamed } from '../../shell/tests/e2e/driver.mjs';
import { bigDocument } from './bigDocument.mjs';
import { longTexts } from './longTexts.mjs';
import { photoHistory } from './photoHistory.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const MiB = 1024 * 1024;
const bin = process.env.SORVIA_BIN;
const probe = process.env.SORVIA_FIRST_DRAWING;
const floor = process.env.SORVIA_BENCH_FLOOR;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const DIST = new URL('../../dist/', import.meta.url);
const PAGE_TYPES = { html: 'text/html', js: 'text/javascript', css: 'text/css', svg: 'image/svg+xml' };
/** Ours in the window against the page in Chromium. */
const CHROMIUM_TARGET = 1.25;
const round1 = (x) => Math.round(x * 10) / 10;
const ratio = (a, b) => Math.round((a / b) * 1000) / 1000;

// Both programs start with empty storage, as on a first run, and each in its own folders.
function firstDrawing(windowName, backgrounds, program, args = []) {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-start-'));
  try {
    const env = {
      ...process.env,
      XDG_DATA_HOME: join(dir, 'data'),
      XDG_CACHE_HOME: join(dir, 'cache'),
      XDG_CONFIG_HOME: join(dir, 'config'),
    };
    const out = execFileSync(probe, [windowName, '60', backgrounds, program, ...args], {
      env,
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    return JSON.parse(out);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The built page that the program holds, served to Chromium on 127.0.0.1.
async function servePage() {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://localhost').pathname;
    const name = path === '/' ? 'index.html' : path.slice(1);
    try {
      if (name.split('/').includes('..')) throw new Error('outside the page');
      const body = readFileSync(new URL(name, DIST));
      const type = PAGE_TYPES[name.slice(name.lastIndexOf('.') + 1)] ?? 'application/octet-stream';
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// The page's own time in Chromium from navigation to the frame that shows the map's central topic, in a
// browser started afresh with an empty profile, as our program starts.
async function chromiumDrawnMap(url) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript(() => {
      new MutationObserver((_records, observer) => {
        if (!document.querySelector('.qv-node')) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => (window.__drawnMapAt = performance.now()), 0));
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(url);
    await page.waitForFunction(() => window.__drawnMapAt !== undefined, null, { timeout: 60000 });
    return await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return {
        drawn: window.__drawnMapAt,
        domInteractive: nav.domInteractive,
        contentLoaded: nav.domContentLoadedEventEnd,
      };
    });
  } finally {
    await browser.close();
  }
}

async function startup() {
  const rows = [];
  const page = await servePage();
  try {
    for (let r = 0; r < ROUNDS; r++) {
      // The GTK window's own grey and each program's page background do not count as its page drawing.
      const ours = firstDrawing('Sorvia', 'f6f5f4,fafaf7,18181b', bin);
      const base = firstDrawing('Sorvia floor', 'f6f5f4,ffffff', floor);
      const browser = await chromiumDrawnMap(page.url);
      rows.push({ round: r + 1, ours, base, browser, load: loadavg()[0] });
    }
  } finally {
    page.close();
  }
  console.log("\nStart-up: process start to the page's first drawing (ms), ours vs the floor, interleaved");
  console.table(
    rows.map(({ round, ours, base }) => ({
      round,
      'ours: window': Math.round(ours.mapped),
      'ours: first colour': ours.firstColour,
      'ours: drawn': Math.round(ours.drawn),
      'floor: window': Math.round(base.mapped),
      'floor: drawn': Math.round(base.drawn),
    })),
  );
  const ours = median(rows.map((r) => r.ours.drawn));
  const base = median(rows.map((r) => r.base.drawn));
  console.log(
    `median: ours ${Math.round(ours)} ms, floor ${Math.round(base)} ms, ours / floor ${ratio(ours, base)} (target <= 1.5)`,
  );

  console.log(
    "\nStart-up: our window's first appearance to the drawn map, beside the same page's navigation to its",
  );
  console.log(
    'drawn map in Chromium (headless, a fresh browser each round), interleaved with the rounds above (ms)',
  );
  console.table(
    rows.map(({ round, ours, browser, load }) => ({
      round,
      'ours: window to map': Math.round(ours.drawn - ours.mapped),
      'Chromium: navigation to map': Math.round(browser.drawn),
      'Chromium: DOM interactive': Math.round(browser.domInteractive),
      'Chromium: content loaded': Math.round(browser.contentLoaded),
      'load average': round1(load),
    })),
  );
  const inWindow = median(rows.map((r) => r.ours.drawn - r.ours.mapped));
  const inChromium = median(rows.map((r) => r.browser.drawn));
  console.log(
    `median: ours ${Math.round(inWindow)} ms, Chromium ${Math.round(inChromium)} ms, ours / Chromium ${ratio(inWindow, inChromium)} (target <= ${CHROMIUM_TARGET})`,
  );
}

// The same work the shell does for a write: a temporary sibling, synced, then renamed over the target.
function nativeAtomicWrite(path, bytes) {
  const temp = `${path}.native.tmp`;
  const fd = openSync(temp, 'w');
  writeSync(fd, bytes);
  fsyncSync(fd);
  closeSync(fd);
  renameSync(temp, path);
}

const timed = (f) => {
  const t0 = process.hrtime.bigint();
  f();
  return Number(process.hrtime.bigint() - t0) / 1e6;
};

async function pick(shell, command, path, title) {
  const call = await shell.begin(command, { options: {} });
  await answerFileChooser(title, path);
  await shell.result(call);
}

async function measureSize(shell, dir, mib) {
  const size = mib * MiB;
  const source = join(dir, `read-${mib}.bin`);
  const target = join(dir, `write-${mib}.bin`);
  writeFileSync(source, randomBytes(size));
  await pick(shell, 'plugin:dialog|open', source, 'Open');
  await pick(shell, 'plugin:dialog|save', target, 'Save');
  const times = { read: [], readNative: [], write: [], writeNative: [], writeNativeAtomic: [] };
  await shell.run(
    `const b = new Uint8Array(args[0]);
     for (let i = 0; i < b.length; i++) b[i] = (i * 31) & 255;
     window.__benchBytes = b;`,
    size,
  );
  for (let i = 0; i < ROUNDS; i++) {
    const [readMs, readBytes] = await shell.run(
      `const t0 = performance.now();
       const v = await window.__SHELL_INTERNALS__.invoke('plugin:fs|read_file', { path: args[0] });
       return [performance.now() - t0, v.byteLength];`,
      source,
    );
    if (readBytes !== size) throw new Error(`the bridge read ${readBytes} bytes`);
    times.read.push(readMs);
    times.readNative.push(timed(() => readFileSync(source)));
    const writeMs = await shell.run(
      `const t0 = performance.now();
       await window.__SHELL_INTERNALS__.invoke('plugin:fs|write_file', window.__benchBytes,
         { headers: { path: encodeURIComponent(args[0]) } });
       return performance.now() - t0;`,
      target,
    );
    times.write.push(writeMs);
    const bytes = readFileSync(source);
    times.writeNative.push(timed(() => writeFileSync(join(dir, 'native.bin'), bytes)));
    times.writeNativeAtomic.push(timed(() => nativeAtomicWrite(join(dir, 'native-atomic.bin'), bytes)));
  }
  const rate = (ms) => round1(mib / (median(ms) / 1000));
  return {
    file: `${mib} MiB`,
    'read: bridge MiB/s': rate(times.read),
    'read: native MiB/s': rate(times.readNative),
    'read: bridge / native': ratio(median(times.readNative), median(times.read)),
    'write: bridge MiB/s': rate(times.write),
    'write: native MiB/s': rate(times.writeNative),
    'write: native like the shell MiB/s': rate(times.writeNativeAtomic),
    'write: bridge / native': ratio(median(times.writeNative), median(times.write)),
    'write: bridge / native like the shell': ratio(median(times.writeNativeAtomic), median(times.write)),
  };
}

async function throughput() {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-io-'));
  const rows = [];
  try {
    for (const mib of [1, 16]) {
      // A fresh program per size, so that a size the bridge cannot carry does not take the others with it.
      const shell = await new Shell().start();
      try {
        rows.push(await measureSize(shell, dir, mib));
      } catch (error) {
        rows.push({ file: `${mib} MiB`, failed: String(error.message).slice(0, 80) });
      } finally {
        await shell.stop();
      }
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  console.log(
    `\nplugin:fs|read_file and plugin:fs|write_file over the bridge vs native, median of ${ROUNDS} interleaved`,
  );
  console.log(
    '(the shell writes through a synced temporary file renamed over the target; "like the shell" does the same)',
  );
  console.table(rows);
}

// The chooser's location field sometimes keeps the first Return for its completions: the answer is the
// Return after which the dialog went away.
async function answerAt(title, path) {
  const [id] = await waitFor(
    `the "${title}" dialog`,
    () => windowsNamed(title).length > 0 && windowsNamed(title),
  );
  await sleep(1000);
  keys(id, 'ctrl+l', { type: path });
  await sleep(400);
  for (let attempt = 0; attempt < 6; attempt++) {
    const at = Date.now();
    keys(id, 'Return');
    for (let i = 0; i < 15; i++) {
      if (!windowsNamed(title).includes(id)) return at;
      await sleep(20);
    }
  }
  throw new Error('the dialog did not take the answer');
}

async function openLarge() {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-open-'));
  const shell = await new Shell().start();
  const rows = [];
  try {
    await waitFor('the page', () => shell.exec("return !!document.querySelector('.qv-open-menu > button')"));
    for (let r = 0; r < Math.min(ROUNDS, 3); r++) {
      const title = `Bench map ${r + 1}`;
      const path = join(dir, `bench-${r + 1}.qvplan`);
      writeFileSync(path, bigDocument(title, 16 * MiB));
      // Seen through the page's own surface: the map is drawn once its tab is shown with its central topic,
      // and two frames have passed.
      await shell.exec(
        `const title = arguments[0]; window.__drawnAt = null;
         const seen = () => document.querySelector('.qv-topbar__title')?.textContent === title &&
           [...document.querySelectorAll('.qv-node')].some((n) => n.textContent.includes(title));
         new MutationObserver((_m, o) => {
           if (!seen()) return;
           o.disconnect();
           requestAnimationFrame(() => requestAnimationFrame(() => {
             window.__drawnAt = performance.timeOrigin + performance.now(); }));
         }).observe(document.body, { childList: true, subtree: true, characterData: true });
         document.querySelector('.qv-open-menu > button').click();
         setTimeout(() => document.querySelector('.qv-open-menu__primary').click(), 50);`,
        title,
      );
      const answeredAt = await answerAt('Open', path);
      const drawnAt = await waitFor('the drawn map', () => shell.exec('return window.__drawnAt'), 120000, 50);
      // The same bytes read and parsed again in the same page, to split the total.
      const [transfer, parse] = await shell.run(
        `const t0 = performance.now();
         const bytes = await window.__SHELL_INTERNALS__.invoke('plugin:fs|read_text_file', { path: args[0] });
         const t1 = performance.now();
         JSON.parse(new TextDecoder().decode(bytes));
         return [t1 - t0, performance.now() - t1];`,
        path,
      );
      const total = drawnAt - answeredAt;
      rows.push({ round: r + 1, total, transfer, parse, layout: total - transfer - parse });
    }
  } finally {
    await shell.stop();
    rmSync(dir, { recursive: true, force: true });
  }
  console.log(
    "\nOpening a 16 MiB .qvplan (10,000 topics with notes): the dialog's answer to the drawn map (ms)",
  );
  console.log(
    '(transfer: the bridge read; parse: UTF-8 decoding and JSON.parse of the same bytes, both timed again in',
  );
  console.log(' the same page after the open; layout: the rest of the total, layout and drawing of the map)');
  console.table(rows.map((x) => Object.fromEntries(Object.entries(x).map(([k, v]) => [k, Math.round(v)]))));
  const m = (k) => Math.round(median(rows.map((x) => x[k])));
  console.log(
    `median: total ${m('total')}, transfer ${m('transfer')}, parse ${m('parse')}, layout ${m('layout')}`,
  );
}

const only = process.env.BENCH_ONLY;
if (!only || only === 'startup') await startup();
if (!only || only === 'io') await throughput();
if (!only || only === 'open') await openLarge();
if (!only || only === 'photos') await photoHistory(Math.min(ROUNDS, 3));
if (!only || only === 'long') await longTexts(Math.min(ROUNDS, 3));
