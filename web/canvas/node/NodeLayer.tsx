import { memo } from 'react';
import type { Palette } from '../../layout';
import type { MapNode } from '../../model/types';
import { MemoNodeView, type NodeViewProps } from './NodeView';

export interface NodeLayerProps {
  ids: readonly string[];
  nodes: Readonly<Record<string, MapNode>>;
  positions: ReadonlyMap<string, { x: number; y: number }>;
  selectedIds: ReadonlySet<string>;
  editingId: string | null;
  dragOverId: string | null;
  draggingId: string | null;
  enterDelays: ReadonlyMap<string, number>;
  hitSet: ReadonlySet<string>;
  currentHitId: string | null;
  palette: Palette;
  onMeasured: NodeViewProps['onMeasured'];
  onPointerDownNode: NodeViewProps['onPointerDownNode'];
  onAddChild: (id: string) => void;
  onOpenNote: (id: string) => void;
  onToggleCollapse: (id: string) => void;
  onRequestLink: (id: string) => void;
}

/** The drawn topic boxes; a pan or zoom that changes only the view leaves every prop, and so this layer, as it was. */
function NodeLayer(props: NodeLayerProps) {
  const { ids, nodes, positions, selectedIds, editingId, enterDelays, hitSet } = props;
  return ids.map((id) => {
    const node = nodes[id];
    const pos = positions.get(id);
    if (!node || !pos) return null;
    return (
      <MemoNodeView
        key={id}
        node={node}
        isRoot={node.parentId === null}
        isSelected={selectedIds.has(id)}
        isEditing={id === editingId}
        isDragOver={props.dragOverId === id}
        isDragging={props.draggingId === id}
        enterDelayMs={enterDelays.get(id)}
        isSearchHit={hitSet.has(id)}
        isSearchCurrent={id === props.currentHitId}
        x={pos.x}
        y={pos.y}
        palette={props.palette}
        onMeasured={props.onMeasured}
        onPointerDownNode={props.onPointerDownNode}
        onAddChild={props.onAddChild}
        onOpenNote={props.onOpenNote}
        onToggleCollapse={props.onToggleCollapse}
        onRequestLink={props.onRequestLink}
      />
    );
  });
}

export const MemoNodeLayer = memo(NodeLayer);
