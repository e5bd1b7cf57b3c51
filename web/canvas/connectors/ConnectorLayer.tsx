import { memo, useMemo } from 'react';
import type { LayoutResult } from '../../layout';
import type { MapDocument } from '../../model/types';
import { connectorFrame, connectorWalk } from './connectorWalk';

export interface ConnectorLayerProps {
  doc: MapDocument;
  layout: LayoutResult;
}

const ROOT_STROKE = { stroke: 'var(--accent)', strokeWidth: 2, strokeOpacity: 0.85 };
const BRANCH_STROKE = { stroke: 'var(--fg-tertiary)', strokeWidth: 1.5, strokeOpacity: 0.55 };

export function ConnectorLayer({ doc, layout }: ConnectorLayerProps) {
  const connectors = useMemo(() => connectorWalk(doc, layout), [doc, layout]);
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
          <path key={c.key} d={c.d} style={c.depth === 0 ? ROOT_STROKE : BRANCH_STROKE} />
        ))}
      </g>
    </svg>
  );
}

export const MemoConnectorLayer = memo(ConnectorLayer);
