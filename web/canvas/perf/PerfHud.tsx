import './PerfHud.css';
import { memo } from 'react';
import { useI18n } from '../../i18n';
import { hudRows } from './hudRows';
import { useFrameStats, type FrameClock } from './useFrameStats';

export interface PerfHudProps {
  /** The number of shown topics. */
  nodeCount: number;
  scale: number;
  clock?: FrameClock;
}

/** The overlay over the canvas with the page's own frame rate, frame time, long-frame share, count and zoom. */
export function PerfHud({ nodeCount, scale, clock }: PerfHudProps) {
  const { t } = useI18n();
  const stats = useFrameStats(clock);
  return (
    <div className="qv-hud">
      {hudRows(stats, nodeCount, scale).map((row) => {
        const label = 'key' in row.label ? t(row.label.key) : row.label.text;
        return (
          <div className="qv-hud__row" key={label}>
            <span>{label}</span>
            <strong style={row.colour ? { color: row.colour } : undefined}>{row.value}</strong>
          </div>
        );
      })}
    </div>
  );
}

export const MemoPerfHud = memo(PerfHud);
