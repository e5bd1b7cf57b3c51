import type { MessageKey } from '../../i18n/messages';
import type { FrameStats } from './frameStats';

export interface HudRow {
  /** A message key, or the literal label where the label is the same in every language. */
  label: { key: MessageKey } | { text: string };
  value: string;
  colour?: string;
}

/** Nearest whole number, an exact half upward. */
const roundHalfUp = (x: number): number => Math.floor(x + 0.5);

export function fpsColour(fps: number): string {
  if (fps >= 55) return 'var(--accent)';
  if (fps >= 30) return '#E8B86D';
  return '#E89B9B';
}

export function hudRows(stats: FrameStats, nodeCount: number, scale: number): HudRow[] {
  return [
    { label: { text: 'FPS' }, value: String(roundHalfUp(stats.fps)), colour: fpsColour(stats.fps) },
    { label: { key: 'hud.frameTime' }, value: `${(roundHalfUp(stats.frameMs * 10) / 10).toFixed(1)} ms` },
    { label: { key: 'hud.longFrame' }, value: `${roundHalfUp(stats.longFrameRatio * 100)}%` },
    { label: { key: 'hud.nodeCount' }, value: String(nodeCount) },
    { label: { key: 'hud.scale' }, value: `${roundHalfUp(scale * 100)}%` },
  ];
}
