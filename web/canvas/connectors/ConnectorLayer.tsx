import { memo } from 'react';
import type { LayoutResult } from '../../layout';
import { connectorFrame, type Connector } from './connectorWalk';

export interface ConnectorLayerProps {
  /** The connectors to draw (all, or those culled with the boxes). */
  connectors: readonly Connector[];
  layout: LayoutResult;
}

const ROOT_STROKE = { stroke: 'var(--accent)', strokeWidth: 2, strokeOpacity: 0.85 };
const BRANCH_STROKE = { stroke: 'var(--fg-tertiary)', strokeWidth: 1.5, strokeOpacity: 0.55 };

// One memoised path per connector: a redraw of the layer leaves unchanged paths untouched.
const MemoConnectorPath = memo(function ConnectorPath({ d, isRoot }: { d: string; isRoot: boolean }) {
  return <path d={d} style={isRoot ? ROOT_STROKE : BRANCH_STROKE} />;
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
      <g fill="none" stroke="currentColor" strokeLinecap="round">
        {connectors.map((c) => (
          <MemoConnectorPath key={c.key} d={c.d} isRoot={c.depth === 0} />
        ))}
      </g>
    </svg>
  );
}

export const MemoConnectorLayer = memo(ConnectorLayer);
