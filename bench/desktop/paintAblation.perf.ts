// What our fit-scale frame in the desktop program pays its paint for: the same pan and zoom with one part of
// the look switched off at a time by a style sheet laid over the page (never part of the shipped page), in
// interleaved passes in one program, each figure beside the page as shipped. Run on demand only:
// BENCH_ABLATE=1 (BENCH_ABLATE_SIZE=1000 and BENCH_ABLATE_PASSES=3 by default; BENCH_ABLATE_ONLY below).
// BENCH_ABLATE_PHOTOS=1 takes the benchmark's photo map instead, at scale 1 on its central topic.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { startDesktop, type AblationFigures } from '../render/desktop';
import { median, type GestureFigures } from '../render/rounds.mjs';
import { photoTree } from '../render/photoTree';
import { stressTree } from '../render/stressTrees';

const PHOTO_MAP = process.env.BENCH_ABLATE_PHOTOS === '1';

const SIZE = Number(process.env.BENCH_ABLATE_SIZE ?? 1000);
const PASSES = Number(process.env.BENCH_ABLATE_PASSES ?? 3);
const SHIPPED = 'as shipped';

// Each hides a part without changing any box's size, so the same boxes are drawn and culled.
const PARTS = {
  'no box shadow': '.qv-node { box-shadow: none !important; }',
  'no rounded corners': '.qv-node { border-radius: 0 !important; }',
  'no border': '.qv-node { border-color: transparent !important; }',
  'no text': '.qv-node__text { visibility: hidden !important; }',
  'no icons': '.qv-node__icon { visibility: hidden !important; }',
  'no connectors': '.qv-connectors { visibility: hidden !important; }',
  'no dotted backdrop': '.qv-viewport { background-image: none !important; }',
  'no pictures': '.qv-node__image-wrap img { visibility: hidden !important; }',
};
const ALL_VARIANTS: Record<string, string> = {
  [SHIPPED]: '',
  // What leaving out the resting shadow below scale 0.4 saves.
  'shadow kept zoomed out': '.qv-canvas.is-zoomed-out { --qv-node-rest-shadow: 0 1px 3px #0000000a; }',
  ...PARTS,
  'all of these off': Object.values(PARTS).join('\n'),
};
// BENCH_ABLATE_ONLY="no text,no icons" narrows a run to those beside the page as shipped.
const ONLY = process.env.BENCH_ABLATE_ONLY?.split(',').map((name) => name.trim());
const VARIANTS = Object.fromEntries(
  Object.entries(ALL_VARIANTS).filter(([name]) => !ONLY || name === SHIPPED || ONLY.includes(name)),
);

function report(figures: AblationFigures): string {
  const cols = (...c: string[]) =>
    `${c[0].padEnd(22)}${c
      .slice(1)
      .map((x) => x.padStart(10))
      .join('')}`;
  const of = (name: string, kind: 'pan' | 'zoom', key: keyof GestureFigures) =>
    median(figures.runs[name].map((r) => r[kind][key]));
  const out = [
    '',
    `Paint ablation in the desktop program: ${PHOTO_MAP ? 'the photo map' : `${SIZE.toLocaleString('en-US')} topics`} at scale ` +
      `${figures.fitScale.toFixed(3)}, ${PASSES} interleaved passes (median; frame ms; ratio to as shipped)`,
    cols('variant', 'pan med', 'pan p95', 'pan ratio', 'zoom med', 'zoom p95', 'zoom ratio', 'boxes'),
    '-'.repeat(92),
  ];
  for (const name of Object.keys(VARIANTS)) {
    const ratio = (kind: 'pan' | 'zoom') =>
      (of(name, kind, 'median') / of(SHIPPED, kind, 'median')).toFixed(2);
    const boxes = Math.max(...figures.runs[name].map((r) => r.pan.boxesMax));
    out.push(
      cols(
        name,
        of(name, 'pan', 'median').toFixed(1),
        of(name, 'pan', 'p95').toFixed(1),
        ratio('pan'),
        of(name, 'zoom', 'median').toFixed(1),
        of(name, 'zoom', 'p95').toFixed(1),
        ratio('zoom'),
        String(boxes),
      ),
    );
  }
  return out.join('\n');
}

test.skipIf(process.env.BENCH_ABLATE !== '1')('paint ablation of the desktop program', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'sorvia-ablation-'));
  const runner = await startDesktop(dir);
  try {
    if ('reason' in runner) throw new Error(runner.reason);
    const tree = PHOTO_MAP ? await photoTree() : stressTree(SIZE);
    const file = join(dir, `stress-${tree.size}.qvplan`);
    await writeFile(file, tree.json);
    const figures = await runner.ablation({
      file,
      title: tree.doc.title,
      variants: VARIANTS,
      passes: PASSES,
      ...(PHOTO_MAP ? { scaleOneAt: tree.doc.rootId } : {}),
    });
    for (const runs of Object.values(figures.runs)) {
      expect(runs).toHaveLength(PASSES);
      for (const r of runs)
        expect(Number.isFinite(r.pan.median) && Number.isFinite(r.zoom.median)).toBe(true);
    }
    console.log(report(figures));
  } finally {
    if ('close' in runner) await runner.close();
    await rm(dir, { recursive: true, force: true });
  }
});
