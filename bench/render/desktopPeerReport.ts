// The printed table of ours beside the peer view inside the desktop program: per map, the open and every
// pan and zoom figure, each beside the peer's with their ratio and the target it is held to.
import { availableParallelism } from 'node:os';
import type { DesktopFigures, PeerDesktopFigures } from './desktop';
import type { GestureFigures } from './rounds.mjs';

const FRAME_MS = 1000 / 60;

export interface DesktopPeerMap {
  size: number;
  /** Medians over the rounds. */
  ours: DesktopFigures;
  peer: PeerDesktopFigures;
  /** Every round's open time, for the spread. */
  oursLoads: number[];
  peerLoads: number[];
  oursFirstDrawn: number[];
  peerFirstDrawn: number[];
  /** The machine's one-minute load average at the end of every round of either. */
  loads: number[];
  rounds: number;
  /** The mean wall time of one round of each, in seconds. */
  roundSeconds: { ours: number; peer: number };
}

const ms = (x: number) => (Number.isFinite(x) ? x.toFixed(1) : '-');
const int = (x: number) => (Number.isFinite(x) ? Math.round(x).toLocaleString('en-US') : '-');
const spread = (xs: number[]) => (xs.length > 1 ? ` (${int(Math.min(...xs))}-${int(Math.max(...xs))})` : '');
const cols = (a: string, b: string, c: string, d: string, e: string, f: string) =>
  `${a.padEnd(30)}${b.padStart(22)}${c.padStart(22)}${d.padStart(8)}${e.padStart(11)}${f.padStart(6)}`;

interface Row {
  label: string;
  ours: number;
  peer: number;
  /** The highest figure of ours that meets the target; none for a figure reported beside the peer's only. */
  limit?: number;
  oursText?: string;
  peerText?: string;
}

function rows(m: DesktopPeerMap): Row[] {
  const out: Row[] = [
    {
      label: 'first drawn frame of the map',
      ours: m.ours.firstDrawnMs,
      peer: m.peer.firstDrawnMs,
      oursText: `${int(m.ours.firstDrawnMs)}${spread(m.oursFirstDrawn)}`,
      peerText: `${int(m.peer.firstDrawnMs)}${spread(m.peerFirstDrawn)}`,
    },
    {
      label: 'open to settled map',
      ours: m.ours.loadMs,
      peer: m.peer.loadMs,
      limit: m.peer.loadMs,
      oursText: `${int(m.ours.loadMs)}${spread(m.oursLoads)}`,
      peerText: `${int(m.peer.loadMs)}${spread(m.peerLoads)}`,
    },
  ];
  for (const key of ['fit', 'one'] as const) {
    const scale = key === 'fit' ? `fit ${m.ours.fitScale.toFixed(3)}` : `1:1 ${m.ours.oneScale.toFixed(4)}`;
    for (const kind of ['pan', 'zoom'] as const) {
      const a: GestureFigures = m.ours[key][kind];
      const b: GestureFigures = m.peer[key][kind];
      out.push(
        { label: `${scale} ${kind} median`, ours: a.median, peer: b.median, limit: b.median },
        { label: `${scale} ${kind} p95`, ours: a.p95, peer: b.p95, limit: b.p95 + FRAME_MS },
      );
    }
  }
  return out;
}

/** The table, and which figures miss their target. */
export function desktopPeerReport(maps: DesktopPeerMap[]): string {
  const out = [
    '',
    'Desktop program (WebKitGTK under Xvfb, hardware acceleration policy "never"): ours beside the peer view',
    'served by the same program in the same web view and map area, median of interleaved rounds (ours, peer,',
    "then peer, ours), each in a fresh program; ms. Open: from the dialog's answer (ours) or the file",
    "input's change (peer) to the last change outside the frame-rate overlay, plus one frame (spread of the",
    'rounds in brackets); first drawn frame: from the same start to the first frame that showed every box in',
    'the view with its text at full opacity (reported beside the peer, no target). Targets: open and median',
    "at most the peer's, p95 at most the peer's + 16.7 ms.",
  ];
  const missed: string[] = [];
  for (const m of maps) {
    const v = m.ours.viewport;
    out.push(
      '',
      `${int(m.size)} topics; map area ${int(v.width)} x ${int(v.height)}; ${m.rounds} round` +
        `${m.rounds === 1 ? '' : 's'} of each; load average (1 min) ${ms(Math.min(...m.loads))}-` +
        `${ms(Math.max(...m.loads))} on ${availableParallelism()} CPUs`,
      cols('figure', 'ours', 'peer', 'ratio', 'target', 'met'),
      '-'.repeat(99),
    );
    for (const r of rows(m)) {
      const { limit } = r;
      const met = limit === undefined ? null : r.ours <= limit;
      if (met === false) missed.push(`${int(m.size)} ${r.label} ${ms(r.ours)} > ${ms(limit ?? NaN)}`);
      out.push(
        cols(
          r.label,
          r.oursText ?? ms(r.ours),
          r.peerText ?? ms(r.peer),
          (r.ours / r.peer).toFixed(2),
          limit === undefined ? '-' : `<= ${r.oursText ? int(limit) : ms(limit)}`,
          met === null ? '-' : met ? 'yes' : 'no',
        ),
      );
    }
    const boxes = (g: GestureFigures) => `${int(g.boxesMin)}-${int(g.boxesMax)}`;
    out.push(
      `  boxes in the DOM during the fit-scale pan: ours ${boxes(m.ours.fit.pan)}, peer ${boxes(m.peer.fit.pan)};` +
        ` the peer's scales ${m.peer.fitScale.toFixed(3)} and ${m.peer.oneScale.toFixed(4)}`,
      `  a round took ${int(m.roundSeconds.ours)} s for ours (with the floor page) and ` +
        `${int(m.roundSeconds.peer)} s for the peer`,
    );
  }
  out.push(`desktop targets missed: ${missed.length === 0 ? 'none' : missed.join('; ')}`);
  return out.join('\n');
}
