// The printed tables of the rendering benchmark: per size, ours beside the peer with their ratio, and ours
// in the desktop program beside them; then how the run stands against the frame targets.
import type { Rect, RoundFigures } from './chromium';
import type { DesktopFigures } from './desktop';
import { median, type GestureFigures, type ViewFigures } from './rounds.mjs';

export interface SizeResult {
  size: number;
  ours: RoundFigures;
  peer: RoundFigures;
  viewport: Rect;
  desktop: DesktopFigures | { reason: string };
  desktopRounds: number;
}

const FRAME_BUDGET_MS = 1000 / 60;
const TAIL_BUDGET_MS = 2 * FRAME_BUDGET_MS;
const TARGET_SIZE = 10_001;

const ms = (x: number) => (Number.isFinite(x) ? x.toFixed(1) : '-');
const int = (x: number) => Math.round(x).toLocaleString('en-US');
const cols = (label: string, a: string, b: string, ratio: string, desk: string) =>
  `${label.padEnd(40)}${a.padStart(15)}${b.padStart(15)}${ratio.padStart(8)}${desk.padStart(15)}`;

function timedRows(label: string, a: RoundFigures, b: RoundFigures, d: DesktopFigures | null) {
  const rows: string[] = [];
  const row = (name: string, x: number, y: number, z: number | null) =>
    rows.push(cols(name, ms(x), ms(y), (x / y).toFixed(2), z === null ? '-' : ms(z)));
  const box = (name: string, x: string, y: string, z: string | null) =>
    rows.push(cols(name, x, y, '', z ?? '-'));
  const gestures = (key: 'fit' | 'one', scale: string) => {
    const g = (f: RoundFigures | DesktopFigures, k: 'pan' | 'zoom') => (f[key] as ViewFigures)[k];
    for (const kind of ['pan', 'zoom'] as const) {
      row(`${scale} ${kind} frame median (ms)`, g(a, kind).median, g(b, kind).median, d && g(d, kind).median);
      row(`${scale} ${kind} frame p95 (ms)`, g(a, kind).p95, g(b, kind).p95, d && g(d, kind).p95);
    }
    const span = (x: GestureFigures) => `${int(x.boxesMin)}-${int(x.boxesMax)}`;
    const churn = (x: GestureFigures) => `${int(x.added)}/${int(x.removed)}`;
    box(`${scale} pan boxes in DOM (min-max)`, span(g(a, 'pan')), span(g(b, 'pan')), d && span(g(d, 'pan')));
    box(`${scale} pan boxes added/removed`, churn(g(a, 'pan')), churn(g(b, 'pan')), d && churn(g(d, 'pan')));
  };
  row('first drawn frame of the map (ms)', a.firstDrawnMs, b.firstDrawnMs, d && d.firstDrawnMs);
  row(label, a.loadMs, b.loadMs, d && d.loadMs);
  gestures('fit', `fit ${a.fitScale.toFixed(3)}:`);
  gestures('one', `1:1 ${a.oneScale.toFixed(4)}:`);
  row('Tab to shown child (ms)', a.addChildMs, b.addChildMs, d && d.addChildMs);
  return rows;
}

/** How far apart the two views' boxes are, over the topics both draw at scale 1. */
function sizeMatch(a: RoundFigures, b: RoundFigures): string {
  const dw: number[] = [];
  const dh: number[] = [];
  for (const [id, [w, h]] of Object.entries(a.sizes)) {
    const other = b.sizes[id];
    if (!other) continue;
    dw.push(Math.abs(w - other[0]));
    dh.push(Math.abs(h - other[1]));
  }
  if (dw.length === 0) return 'no topic drawn by both';
  return `${dw.length} topics drawn by both: width differs by median ${ms(median(dw))} px (max ${ms(Math.max(...dw))}), height by median ${ms(median(dh))} px (max ${ms(Math.max(...dh))})`;
}

const extent = (r: RoundFigures) => (r.extent ? `${int(r.extent.width)} x ${int(r.extent.height)}` : '?');

function targetLines(results: SizeResult[]): string[] {
  const lines: string[] = ['Targets'];
  const over: string[] = [];
  for (const r of results) {
    const pairs: Array<[string, number, number]> = [
      ['load', r.ours.loadMs, r.peer.loadMs],
      ['Tab to shown child', r.ours.addChildMs, r.peer.addChildMs],
    ];
    for (const key of ['fit', 'one'] as const) {
      for (const kind of ['pan', 'zoom'] as const) {
        pairs.push([`${key} ${kind} median`, r.ours[key][kind].median, r.peer[key][kind].median]);
        pairs.push([`${key} ${kind} p95`, r.ours[key][kind].p95, r.peer[key][kind].p95]);
      }
    }
    for (const [name, a, b] of pairs)
      if (a / b > 1) over.push(`${int(r.size)} ${name} ${(a / b).toFixed(2)}`);
  }
  lines.push(`  ratios above 1.00: ${over.length === 0 ? 'none' : over.join('; ')}`);
  // The measured pan goes to and fro from a view at rest by less than our drawn band.
  for (const r of results) {
    const { added, removed } = r.ours.one.pan;
    lines.push(
      `  ${int(r.size)} topics at scale 1, boxes mounted/dropped during the pan inside the band ${int(added)}/${int(removed)} = 0/0: ${added === 0 && removed === 0 ? 'yes' : 'no'}`,
    );
  }
  const big = results.find((r) => r.size === TARGET_SIZE);
  if (big) {
    for (const key of ['fit', 'one'] as const) {
      for (const kind of ['pan', 'zoom'] as const) {
        const g = big.ours[key][kind];
        const ok = g.median <= FRAME_BUDGET_MS && g.p95 <= TAIL_BUDGET_MS;
        lines.push(
          `  10,001 topics ${key === 'fit' ? 'at the fit scale' : 'at scale 1'} ${kind}: median ${ms(g.median)} <= ${ms(FRAME_BUDGET_MS)} and p95 ${ms(g.p95)} <= ${ms(TAIL_BUDGET_MS)}: ${ok ? 'yes' : 'no'}`,
        );
      }
    }
    if ('fit' in big.desktop) {
      for (const key of ['fit', 'one'] as const) {
        const m = big.desktop[key].pan.median;
        lines.push(
          `  desktop program, 10,001 topics ${key === 'fit' ? 'at the fit scale' : 'at scale 1'} pan median ${ms(m)} <= ${ms(FRAME_BUDGET_MS)}: ${m <= FRAME_BUDGET_MS ? 'yes' : 'no'} (at rest ${ms(big.desktop.idleFrameMs)})`,
        );
      }
    }
  }
  return lines;
}

export function renderReport(results: SizeResult[], rounds: number): string {
  const out: string[] = [
    '',
    `Rendering of stress maps: ours and the peer in headless Chromium, median of ${rounds} interleaved rounds`,
    'each (ratio = ours / peer, target at most 1.00); "desktop" is ours in the desktop program (WebKitGTK',
    'under Xvfb, frames at the display rate of 60 Hz). Boxes are topic boxes in the DOM. First drawn frame:',
    "from the file's arrival to the first frame that showed every box in the view with its text at full",
    'opacity; load: to the last change of the page, plus one frame.',
  ];
  for (const r of results) {
    const d = 'fit' in r.desktop ? r.desktop : null;
    out.push(
      '',
      `${int(r.size)} topics; viewport ${r.viewport.width} x ${r.viewport.height}; map at scale 1: ours ${extent(r.ours)}, peer ${extent(r.peer)}`,
      cols('metric', 'ours', 'peer', 'ratio', 'desktop'),
      '-'.repeat(93),
      ...timedRows('load to settled map (ms)', r.ours, r.peer, d),
      `boxes: ${sizeMatch(r.ours, r.peer)}`,
      d
        ? `desktop: ${r.desktopRounds} rounds, fit scale ${d.fitScale.toFixed(3)}; a frame of the page at rest (the display's floor) ${ms(d.idleFrameMs)} ms`
        : `desktop: not measured (${'reason' in r.desktop ? r.desktop.reason : ''})`,
    );
  }
  out.push('', ...targetLines(results));
  return out.join('\n');
}
