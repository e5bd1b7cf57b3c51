// The printed table of the photo map: ours beside the peer in the desktop program with the ratio and the
// target, and the same figures in Chromium beside them.
import type { GestureFigures, ViewFigures } from './rounds.mjs';

export interface PhotoSide {
  loadMs: number;
  fit: ViewFigures;
  one: ViewFigures;
  fitScale: number;
  oneScale: number;
  selectMs?: number;
  renameMs?: number;
  addMs?: number;
  openMb?: number;
  gesturesMb?: number;
}

export interface PhotoReportInput {
  desktop: { ours: PhotoSide; peer: PhotoSide; rounds: number } | null;
  chromium: { ours: PhotoSide; peer: PhotoSide; rounds: number } | null;
  topics: number;
  photos: number;
  fileMb: number;
}

/** The fit pan's own ceiling, and the edits', in ms; the web process's share of the peer's. */
export const FIT_PAN_MS = 20;
export const EDIT_MS = 30;
export const MEMORY_SHARE = 0.7;

const f = (x: number | undefined) => (x !== undefined && Number.isFinite(x) ? x.toFixed(1) : '-');
const ratio = (a: number | undefined, b: number | undefined) =>
  a !== undefined && b !== undefined && b > 0 ? (a / b).toFixed(2) : '-';
const cols = (cells: string[]) =>
  cells[0].padEnd(24) +
  cells
    .slice(1)
    .map((c, i) => c.padStart(i === 3 ? 12 : 9))
    .join('');

interface Row {
  label: string;
  pick(s: PhotoSide): number | undefined;
  limit?(peer: PhotoSide): number;
}

const gesture = (key: 'fit' | 'one', kind: 'pan' | 'zoom'): Row => ({
  label: `${key === 'fit' ? 'fit' : '1:1'} ${kind} median`,
  pick: (s) => (s[key][kind] as GestureFigures).median,
  limit: (p) =>
    key === 'fit' && kind === 'pan' ? Math.min(p.fit.pan.median, FIT_PAN_MS) : p[key][kind].median,
});

const ROWS: Row[] = [
  { label: 'open to settled', pick: (s) => s.loadMs, limit: (p) => p.loadMs },
  gesture('one', 'pan'),
  gesture('one', 'zoom'),
  gesture('fit', 'pan'),
  gesture('fit', 'zoom'),
  { label: 'select, click to frame', pick: (s) => s.selectMs, limit: () => EDIT_MS },
  { label: 'rename, key to frame', pick: (s) => s.renameMs, limit: () => EDIT_MS },
  { label: 'add, key to frame', pick: (s) => s.addMs, limit: () => EDIT_MS },
  { label: 'web process after open', pick: (s) => s.openMb, limit: (p) => (p.openMb ?? NaN) * MEMORY_SHARE },
  {
    label: 'web process after all',
    pick: (s) => s.gesturesMb,
    limit: (p) => (p.gesturesMb ?? NaN) * MEMORY_SHARE,
  },
];

export function photoReport(input: PhotoReportInput): string {
  const { desktop: d, chromium: c } = input;
  const out = [
    '',
    `Photo map: ${input.topics} topics, ${input.photos} photos of 1920 x 1440 drawn 200 x 150, a file of ` +
      `${input.fileMb.toFixed(1)} MB. Desktop program (WebKitGTK under Xvfb, its own acceleration policy)`,
    `beside the peer served by the same program, ${d?.rounds ?? 0} interleaved rounds each, median; Chromium ` +
      `(headless, ${c?.rounds ?? 0} rounds) beside it. ms, memory in MB (resident).`,
    'Open: ours reads and parses the file from the dialog; the peer is handed its parsed data from its file input.',
    "Targets (desktop): open and every pan and zoom at most the peer's, the fit pan also at most " +
      `${FIT_PAN_MS} ms; edits at most ${EDIT_MS} ms; web process at most ${MEMORY_SHARE} x the peer's.`,
    cols(['figure', 'ours', 'peer', 'ratio', 'target', 'met', 'chr ours', 'chr peer', 'chr ratio']),
    '-'.repeat(24 + 9 * 7 + 12),
  ];
  const missed: string[] = [];
  for (const row of ROWS) {
    const a = d ? row.pick(d.ours) : undefined;
    const b = d ? row.pick(d.peer) : undefined;
    const limit = d && row.limit ? row.limit(d.peer) : undefined;
    const met =
      a === undefined || limit === undefined || !Number.isFinite(limit) ? '-' : a <= limit ? 'yes' : 'no';
    if (met === 'no') missed.push(`${row.label} ${f(a)} > ${f(limit)}`);
    const ca = c ? row.pick(c.ours) : undefined;
    const cb = c ? row.pick(c.peer) : undefined;
    out.push(
      cols([
        row.label,
        f(a),
        f(b),
        ratio(a, b),
        limit === undefined ? '-' : `<= ${f(limit)}`,
        met,
        f(ca),
        f(cb),
        ratio(ca, cb),
      ]),
    );
  }
  if (d)
    out.push(
      `  scales: fit ${d.ours.fitScale.toFixed(3)} (peer ${d.peer.fitScale.toFixed(3)}), 1:1 ` +
        `${d.ours.oneScale.toFixed(4)} (peer ${d.peer.oneScale.toFixed(4)})`,
    );
  out.push(`photo map targets missed: ${missed.length === 0 ? 'none' : missed.join('; ')}`);
  return out.join('\n');
}
