import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import type { CDPSession } from 'playwright-core';
import { test } from 'vitest';
import { launchChromium, openIoPage } from '../web/io/testing/browserHarness';
import type { IoBench, PdfOp } from './io/benchEntry';
import { PAGE_OPS, repeatsFor, type PageOp } from './io/pageOps';

// Import and export of each format for stress maps of 1,000 to 100,000 topics, in Chromium with the
// platform's own XML parser (as the page runs them), median of interleaved rounds. Linear growth is a
// ratio of 10 per tenfold; the target is at most 12. References in the same run: JSON.parse of the same
// document's .qvplan text in the page, and the npm OPML parser's bare parse of the same OPML text, which
// can only run in Node (same V8 engine). Targets: OPML import at most 2 x that parse; SVG export of the
// 10,000-topic map within 100 ms.
//
// Then the PDF export of the 43-topic sample beside its target of 1 s and beside the same SVG rasterised alone
// (loaded and drawn on a white canvas at twice its size: the floor of drawing through the browser's canvas),
// with the former way through a PNG data URL for before and after.
//
// The figures are CPU time of the thread that runs the call (the page's main thread, read through the
// DevTools protocol; the Node process for the npm parser), so that other work on a shared machine does
// not count; the wall-clock medians are printed beside them.

declare const ioBench: IoBench;

const SIZES = [1_000, 10_000, 100_000];
const ROUNDS = 11;
const NPM_PARSE = 'npm opml parse (Node)';
type Op = PageOp | typeof NPM_PARSE;
const OPS: readonly Op[] = [...PAGE_OPS, NPM_PARSE];

interface OpmlPackage {
  parse(text: string, callback: (error: unknown, outline: unknown) => void): void;
}
const opml = createRequire(import.meta.url)('opml') as OpmlPackage;

/** CPU and wall milliseconds per call of the npm parser, repeated like the page's calls. */
async function npmParse(text: string, repeats: number): Promise<{ cpu: number; wall: number }> {
  const cpuStart = process.cpuUsage();
  const start = performance.now();
  for (let i = 0; i < repeats; i += 1) {
    await new Promise((resolve, reject) =>
      opml.parse(text, (error, outline) => (error ? reject(error) : resolve(outline))),
    );
  }
  const wall = (performance.now() - start) / repeats;
  const cpu = process.cpuUsage(cpuStart);
  return { cpu: (cpu.user + cpu.system) / 1000 / repeats, wall };
}

async function threadMs(cdp: CDPSession): Promise<number> {
  const { metrics } = (await cdp.send('Performance.getMetrics')) as {
    metrics: { name: string; value: number }[];
  };
  return metrics.find((metric) => metric.name === 'ThreadTime')!.value * 1000;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const entry = fileURLToPath(new URL('./io/benchEntry.ts', import.meta.url));

test('io: import and export per format and size, beside JSON.parse and the npm OPML parser', async () => {
  const browser = await launchChromium(['--js-flags=--expose-gc']);
  try {
    const page = await openIoPage(browser, entry);
    await page.waitForFunction(() => 'ioBench' in window);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const opmlTexts = new Map<number, string>();
    const topics = new Map<number, number>();
    const bytes = new Map<number, Record<string, number>>();
    for (const size of SIZES) {
      const prepared = await page.evaluate((size) => ioBench.prepare(size), size);
      opmlTexts.set(size, prepared.opml);
      topics.set(size, prepared.topics);
      bytes.set(size, prepared.bytes);
    }
    const empty = () => Object.fromEntries(OPS.map((op) => [op, [] as number[]])) as Record<Op, number[]>;
    const cpu = new Map(SIZES.map((size) => [size, empty()]));
    const wall = new Map(SIZES.map((size) => [size, empty()]));
    // A warm-up round, then the sizes take turns within every round; each call starts after a collection,
    // so no call pays for the garbage of the one before.
    for (let r = -1; r < ROUNDS; r += 1) {
      for (const size of SIZES) {
        const repeats = repeatsFor(size);
        for (const op of PAGE_OPS) {
          await page.evaluate(() => ioBench.collect());
          const before = await threadMs(cdp);
          const wallMs = await page.evaluate(([size, op]) => ioBench.run(size, op), [size, op] as const);
          const cpuMs = ((await threadMs(cdp)) - before) / repeats;
          if (r >= 0) {
            cpu.get(size)![op].push(cpuMs);
            wall.get(size)![op].push(wallMs);
          }
        }
        const parse = await npmParse(opmlTexts.get(size)!, repeats);
        if (r >= 0) {
          cpu.get(size)![NPM_PARSE].push(parse.cpu);
          wall.get(size)![NPM_PARSE].push(parse.wall);
        }
      }
    }

    const medians = (samples: Map<number, Record<Op, number[]>>, op: Op) =>
      SIZES.map((size) => median(samples.get(size)![op]));
    const growthTable = (samples: Map<number, Record<Op, number[]>>) => {
      const table: Record<string, Record<string, string>> = {};
      let worst = 0;
      for (const op of OPS) {
        const m = medians(samples, op);
        const line: Record<string, string> = {};
        SIZES.forEach((size, i) => (line[`${topics.get(size)} topics (ms)`] = m[i].toFixed(2)));
        for (let i = 1; i < SIZES.length; i += 1) {
          const growth = m[i] / m[i - 1];
          if (op !== NPM_PARSE && !op.startsWith('JSON')) worst = Math.max(worst, growth);
          line[`×${SIZES[i - 1]}→${SIZES[i]}`] = growth.toFixed(1);
        }
        table[op] = line;
      }
      return { table, worst };
    };
    const byCpu = growthTable(cpu);
    console.log('\nio: median CPU milliseconds per call; growth per tenfold (linear = 10, target ≤ 12)');
    console.table(byCpu.table);
    console.log(`Largest growth ratio of a reader or writer: ${byCpu.worst.toFixed(1)} (target ≤ 12)`);
    const byWall = growthTable(wall);
    console.log('\nio: the same calls in wall-clock milliseconds (shared machine: other work counts here)');
    console.table(byWall.table);

    const comparison: Record<string, Record<string, string>> = {};
    const ratio = (a: Op, b: Op, i: number) => (medians(cpu, a)[i] / medians(cpu, b)[i]).toFixed(2);
    SIZES.forEach((size, i) => {
      comparison[`${topics.get(size)} topics`] = {
        'OPML import (ms)': medians(cpu, 'OPML import')[i].toFixed(2),
        'npm opml parse (ms)': medians(cpu, NPM_PARSE)[i].toFixed(2),
        'import / npm parse (target ≤ 2)': ratio('OPML import', NPM_PARSE, i),
        'JSON.parse .qvplan (ms)': medians(cpu, 'JSON.parse of the .qvplan')[i].toFixed(2),
        'Markdown import / JSON.parse': ratio('Markdown import', 'JSON.parse of the .qvplan', i),
        'OPML import / JSON.parse': ratio('OPML import', 'JSON.parse of the .qvplan', i),
        'XMind import / JSON.parse': ratio('XMind import', 'JSON.parse of the .qvplan', i),
      };
    });
    console.log('\nio: readers beside the references on the same texts, CPU time');
    console.table(comparison);
    console.log(
      `SVG export of the ${topics.get(10_000)}-topic map: ${medians(cpu, 'SVG export')[1].toFixed(2)} ms CPU, ` +
        `${medians(wall, 'SVG export')[1].toFixed(2)} ms wall (target ≤ 100 ms)`,
    );
    console.log('Sizes of the texts in characters (XMind: archive bytes):');
    console.table(Object.fromEntries(SIZES.map((size) => [`${topics.get(size)} topics`, bytes.get(size)!])));
  } finally {
    await browser.close();
  }
});

const PDF_ROUNDS = 11;
const PDF_TARGET_MS = 1000;
const PDF_OPS: readonly PdfOp[] = [
  'PDF export',
  'the SVG rasterised alone',
  'PDF through a PNG data URL (former)',
];

test('io: PDF export of the sample beside its 1 s target and the SVG rasterised alone', async () => {
  const browser = await launchChromium(['--js-flags=--expose-gc']);
  try {
    const page = await openIoPage(browser, entry);
    await page.waitForFunction(() => 'ioBench' in window);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const cpu = Object.fromEntries(PDF_OPS.map((op) => [op, [] as number[]])) as Record<PdfOp, number[]>;
    const wall = Object.fromEntries(PDF_OPS.map((op) => [op, [] as number[]])) as Record<PdfOp, number[]>;
    // A warm-up round, then the three take turns within every round, each after a collection.
    for (let r = -1; r < PDF_ROUNDS; r += 1) {
      for (const op of PDF_OPS) {
        await page.evaluate(() => ioBench.collect());
        const before = await threadMs(cdp);
        const wallMs = await page.evaluate((op) => ioBench.runPdf(op), op);
        const cpuMs = (await threadMs(cdp)) - before;
        if (r >= 0) {
          cpu[op].push(cpuMs);
          wall[op].push(wallMs);
        }
      }
    }
    const table: Record<string, Record<string, string>> = {};
    for (const op of PDF_OPS) {
      table[op] = {
        'CPU (ms)': median(cpu[op]).toFixed(0),
        'wall (ms)': median(wall[op]).toFixed(0),
        'CPU / rasterised alone': (median(cpu[op]) / median(cpu['the SVG rasterised alone'])).toFixed(2),
        'wall / rasterised alone': (median(wall[op]) / median(wall['the SVG rasterised alone'])).toFixed(2),
      };
    }
    console.log(`\nio: PDF export of the 43-topic sample, median of ${PDF_ROUNDS} interleaved rounds`);
    console.table(table);
    const pdfWall = median(wall['PDF export']);
    const pdfCpu = median(cpu['PDF export']);
    console.log(
      `PDF export: ${pdfWall.toFixed(0)} ms wall, ${pdfCpu.toFixed(0)} ms CPU; target ${PDF_TARGET_MS} ms ` +
        `(wall / target ${(pdfWall / PDF_TARGET_MS).toFixed(2)}); the former way took ` +
        `${median(wall['PDF through a PNG data URL (former)']).toFixed(0)} ms wall`,
    );
  } finally {
    await browser.close();
  }
});
