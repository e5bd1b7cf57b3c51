// The photo map (151 topics, 30 photos of 1920 x 1440 drawn 200 x 150, made by the benchmark) in our page and
// in the peer view, inside the desktop program and in headless Chromium, in interleaved rounds: open, pan
// and zoom at scale 1 and at the fit scale, selecting, renaming and adding a topic, and in the desktop
// program the web process's memory after the open and after everything. Prints both figures with their
// ratios; only soundness is asserted, never a time.
//
// Options (environment): BENCH_PHOTO_ROUNDS=n (3), BENCH_DESKTOP=0 skips the desktop program, BENCH_ONLY=desktop
// leaves Chromium out, BENCH_PROGRAM=<path> measures another build of the benchmark's program, BENCH_TRACE=1
// adds a traced open of each in Chromium (with BENCH_KEEP_NAMES=1 the profile names our functions) and our
// desktop open's timeline, BENCH_EDIT_STYLE=<css> lays a style sheet over our page for the desktop edits.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { closeBenchSession, openBenchSession, type BenchSession } from './render/benchSession';
import { oursRound, peerRound, type RoundFigures } from './render/chromium';
import { openTraceTable, traceOursOpen, tracePeerOpen } from './render/openTrace';
import type { DesktopRunner, PhotoFigures } from './render/desktop';
import type { ServedPages } from './render/pages';
import { photoReport, type PhotoSide } from './render/photoReport';
import { PHOTOS, photoTree } from './render/photoTree';
import { median, type ViewFigures } from './render/rounds.mjs';

const ROUNDS = Number(process.env.BENCH_PHOTO_ROUNDS ?? 3);
const CHROMIUM = process.env.BENCH_ONLY !== 'desktop';
/** The topics edited: the central topic's branches, each with its photo, most of them in view at scale 1. */
const EDITED = 8;

let session: BenchSession | undefined;
let pages: ServedPages | undefined;
let browser: Browser | undefined;
let desktop: DesktopRunner | { reason: string };
let scratch: string;

beforeAll(async () => {
  session = await openBenchSession(CHROMIUM, 'photo');
  ({ pages, browser, desktop, scratch } = session);
});

afterAll(() => closeBenchSession(session));

const m = (xs: number[]) => median(xs);

function medianView(runs: ViewFigures[]): ViewFigures {
  const pick = (g: 'pan' | 'zoom') => ({
    median: m(runs.map((r) => r[g].median)),
    p95: m(runs.map((r) => r[g].p95)),
    boxesMin: Math.min(...runs.map((r) => r[g].boxesMin)),
    boxesMax: Math.max(...runs.map((r) => r[g].boxesMax)),
    added: m(runs.map((r) => r[g].added)),
    removed: m(runs.map((r) => r[g].removed)),
  });
  return { pan: pick('pan'), zoom: pick('zoom') };
}

type Measured = Omit<RoundFigures, 'firstDrawnMs' | 'addChildMs' | 'extent' | 'sizes'> &
  Partial<PhotoFigures> & { addChildMs?: number };

function side(runs: Measured[]): PhotoSide {
  const edit = (key: 'selectMs' | 'renameMs' | 'addMs') =>
    runs[0].edits ? m(runs.map((r) => r.edits?.[key] ?? NaN)) : undefined;
  return {
    loadMs: m(runs.map((r) => r.loadMs)),
    fit: medianView(runs.map((r) => r.fit)),
    one: medianView(runs.map((r) => r.one)),
    fitScale: runs[0].fitScale,
    oneScale: runs[0].oneScale,
    selectMs: edit('selectMs'),
    renameMs: edit('renameMs'),
    addMs:
      edit('addMs') ??
      (runs[0].addChildMs === undefined ? undefined : m(runs.map((r) => r.addChildMs ?? NaN))),
    openMb: runs[0].memory ? m(runs.map((r) => r.memory?.openMb ?? NaN)) : undefined,
    gesturesMb: runs[0].memory ? m(runs.map((r) => r.memory?.gesturesMb ?? NaN)) : undefined,
  };
}

function expectSound(r: Measured) {
  for (const v of [r.fit, r.one])
    for (const g of [v.pan, v.zoom]) expect(Number.isFinite(g.median) && Number.isFinite(g.p95)).toBe(true);
  expect(r.loadMs).toBeGreaterThan(0);
}

test('the photo map beside the peer view, inside the desktop program and in Chromium', async () => {
  const tree = await photoTree();
  expect(tree.photoIds).toHaveLength(PHOTOS);
  const files = { ours: join(scratch, 'photos.qvplan'), peer: join(scratch, 'photos.json') };
  await writeFile(files.ours, tree.json);
  await writeFile(files.peer, tree.peerJson);
  const edited = tree.doc.nodes[tree.doc.rootId].children.slice(0, EDITED);
  const runs = {
    ours: [] as Measured[],
    peer: [] as Measured[],
    chrOurs: [] as Measured[],
    chrPeer: [] as Measured[],
  };
  const errors: string[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    if (CHROMIUM && browser && pages) {
      const a = await oursRound(browser, pages.oursUrl, tree, files.ours);
      expectSound(a);
      runs.chrOurs.push(a);
      const b = await peerRound(browser, pages.peerUrl, tree, files.peer, a.viewport, a.fitScale);
      expectSound(b);
      runs.chrPeer.push(b);
    }
    if (!('photoRound' in desktop)) continue;
    const runner = desktop;
    const oursFirst = round % 2 === 0 || runs.ours.length === 0;
    for (const which of oursFirst ? (['ours', 'peer'] as const) : (['peer', 'ours'] as const)) {
      try {
        if (which === 'ours') {
          const { doc } = tree;
          const r = await runner.photoRound({
            file: files.ours,
            title: doc.title,
            rootId: doc.rootId,
            photoIds: edited,
          });
          expectSound(r);
          if (r.timeline) console.log(`desktop open of ours, round ${round + 1}:\n${r.timeline}`);
          runs.ours.push(r);
        } else {
          const placed = runs.ours[0] as
            (Measured & { viewport: import('./render/chromium').Rect }) | undefined;
          if (!placed) throw new Error('no round of ours gave the map area and fit scale');
          const r = await runner.peerPhotoRound({
            page: 'peer',
            file: files.peer,
            size: tree.size,
            viewport: placed.viewport,
            fitScale: placed.fitScale,
            photoIds: edited,
          });
          expectSound(r);
          runs.peer.push(r);
        }
      } catch (error) {
        errors.push(`${which}: ${error instanceof Error ? error.message : String(error)}`);
      }
    }
  }
  const pair = (a: Measured[], b: Measured[]) =>
    a.length > 0 && b.length > 0
      ? { ours: side(a), peer: side(b), rounds: Math.min(a.length, b.length) }
      : null;
  console.log(
    photoReport({
      desktop: pair(runs.ours, runs.peer),
      chromium: pair(runs.chrOurs, runs.chrPeer),
      topics: tree.size,
      photos: tree.photoIds.length,
      fileMb: tree.json.length / 1e6,
    }),
  );
  if (CHROMIUM && browser && pages && process.env.BENCH_TRACE === '1') {
    const viewport = (
      runs.chrOurs[0] as (Measured & { viewport: import('./render/chromium').Rect }) | undefined
    )?.viewport;
    const ours = await traceOursOpen(browser, pages.oursUrl, tree, files.ours);
    if (viewport) {
      const peer = await tracePeerOpen(browser, pages.peerUrl, tree, files.peer, viewport);
      console.log(openTraceTable(tree.size, ours, peer));
    }
  }
  if (errors.length > 0) console.log(`photo map rounds that failed: ${errors.join('; ')}`);
  if ('reason' in desktop) console.log(`desktop program not measured: ${desktop.reason}`);
  else expect(runs.ours.length > 0 && runs.peer.length > 0).toBe(true);
});
