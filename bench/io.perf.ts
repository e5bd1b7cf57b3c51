import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { test } from 'vitest';
import { launchChromium, openIoPage } from '../web/io/testing/browserHarness';
import type { IoBench } from './io/benchEntry';
import { PAGE_OPS, type PageOp } from './io/pageOps';

// Import and export of each format for stress maps of 1,000 to 100,000 topics, in Chromium with the
// platform's own XML parser (as the page runs them), median of interleaved rounds. Linear growth is a
// ratio of 10 per tenfold; the target is at most 12. References in the same run: JSON.parse of the same
// document's .qvplan text in the page, and the npm OPML parser's bare parse of the same OPML text, which
// can only run in Node (same V8 engine). Targets: OPML import at most 2 x that parse; SVG export of the
// 10,000-topic map within 100 ms.

declare const ioBench: IoBench;

const SIZES = [1_000, 10_000, 100_000];
const ROUNDS = 9;
const NPM_PARSE = 'npm opml parse (Node)';
type Op = PageOp | typeof NPM_PARSE;

interface OpmlPackage {
  parse(text: string, callback: (error: unknown, outline: unknown) => void): void;
}
const opml = createRequire(import.meta.url)('opml') as OpmlPackage;

/** Repeated like the page's calls, so that both sides are averaged alike. */
async function npmParse(text: string, repeats: number): Promise<number> {
  const start = performance.now();
  for (let i = 0; i < repeats; i += 1) {
    await new Promise((resolve, reject) =>
      opml.parse(text, (error, outline) => (error ? reject(error) : resolve(outline))),
    );
  }
  return (performance.now() - start) / repeats;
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
    const opmlTexts = new Map<number, string>();
    const topics = new Map<number, number>();
    const bytes = new Map<number, Record<string, number>>();
    for (const size of SIZES) {
      const prepared = await page.evaluate((size) => ioBench.prepare(size), size);
      opmlTexts.set(size, prepared.opml);
      topics.set(size, prepared.topics);
      bytes.set(size, prepared.bytes);
    }
    const samples = new Map<number, Record<Op, number[]>>(
      SIZES.map((size) => [
        size,
        Object.fromEntries([...PAGE_OPS, NPM_PARSE].map((op) => [op, []])) as unknown as Record<Op, number[]>,
      ]),
    );
    // A warm-up round per size, then the sizes take turns within every round.
    for (let r = -1; r < ROUNDS; r += 1) {
      for (const size of SIZES) {
        const times = await page.evaluate((size) => ioBench.round(size), size);
        const parse = await npmParse(opmlTexts.get(size)!, Math.max(1, Math.round(10_000 / size)));
        if (r < 0) continue;
        const record = samples.get(size)!;
        for (const op of PAGE_OPS) record[op].push(times[op]);
        record[NPM_PARSE].push(parse);
      }
    }

    const medians = (op: Op) => SIZES.map((size) => median(samples.get(size)![op]));
    const table: Record<string, Record<string, string>> = {};
    let worst = 0;
    for (const op of [...PAGE_OPS, NPM_PARSE] as Op[]) {
      const m = medians(op);
      const line: Record<string, string> = {};
      SIZES.forEach((size, i) => (line[`${topics.get(size)} topics (ms)`] = m[i].toFixed(2)));
      for (let i = 1; i < SIZES.length; i += 1) {
        const growth = m[i] / m[i - 1];
        if ((PAGE_OPS as readonly string[]).includes(op) && !op.startsWith('JSON'))
          worst = Math.max(worst, growth);
        line[`×${SIZES[i - 1]}→${SIZES[i]}`] = growth.toFixed(1);
      }
      table[op] = line;
    }
    console.log('\nio: median milliseconds per call; growth per tenfold (linear = 10, target ≤ 12)');
    console.table(table);
    console.log(`Largest growth ratio of a reader or writer: ${worst.toFixed(1)} (target ≤ 12)`);

    const opmlImport = medians('OPML import');
    const npm = medians(NPM_PARSE);
    const json = medians('JSON.parse of the .qvplan');
    const comparison: Record<string, Record<string, string>> = {};
    SIZES.forEach((size, i) => {
      comparison[`${topics.get(size)} topics`] = {
        'OPML import (ms)': opmlImport[i].toFixed(2),
        'npm opml parse (ms)': npm[i].toFixed(2),
        'import / npm parse (target ≤ 2)': (opmlImport[i] / npm[i]).toFixed(2),
        'JSON.parse .qvplan (ms)': json[i].toFixed(2),
        'Markdown import / JSON.parse': (medians('Markdown import')[i] / json[i]).toFixed(2),
        'OPML import / JSON.parse': (opmlImport[i] / json[i]).toFixed(2),
        'XMind import / JSON.parse': (medians('XMind import')[i] / json[i]).toFixed(2),
      };
    });
    console.log('\nio: readers beside the references, same texts');
    console.table(comparison);
    const svg10k = medians('SVG export')[1];
    console.log(
      `SVG export of the ${topics.get(10_000)}-topic map: ${svg10k.toFixed(2)} ms (target ≤ 100 ms)`,
    );
    console.log('Sizes of the texts in characters (XMind: archive bytes):');
    console.table(Object.fromEntries(SIZES.map((size) => [`${topics.get(size)} topics`, bytes.get(size)!])));
  } finally {
    await browser.close();
  }
});
