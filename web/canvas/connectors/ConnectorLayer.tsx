import './ConnectorLayer.css';
import { memo } from 'react';
import type { LayoutResult } from '../../layout';
import { connectorFrame, type Connector } from './connectorWalk';

export interface ConnectorLayerProps {
  /** The connectors to draw (all, or those culled with the boxes). */
  connectors: readonly Connector[];
  layout: LayoutResult;
}

// The branch look is the group's, which every path inherits; only connectors leaving a tree top carry a
// class. No path holds a style of its own, so the engine resolves one style for all of them.
const MemoConnectorPath = memo(function ConnectorPath({ d, isRoot }: { d: string; isRoot: boolean }) {
  return <path d={d} className={isRoot ? 'is-root' : undefined} />;
});

export function ConnectorLayer({ connectors, layout }: ConnectorLayerProps) {
  const frame = connectorFrame(layout);
  return (
    <svg
      className="qv-connectors"
      style={{ left: frame.left, top: frame.top }}
      width={frame.width}
      height={frame.height}
      viewBox={`${String(frame.left)} ${String(frame.top)} ${String(frame.width)} ${String(frame.height)}`}
      aria-hidden="true"
    >
      <g className="qv-connectors__lines" fill="none" stroke="currentColor" strokeLinecap="round">
        {connectors.map((c) => (
          <MemoConnectorPath key={c.key} d={c.d} isRoot={c.depth === 0} />
        ))}
      </g>
    </svg>
  );
}

export const MemoConnectorLayer = memo(ConnectorLayer);
