import { emptyNodeMap } from '../nodeMap';
import type { MapDocument, MapNode } from '../types';

/**
 * A document from a parent -> children table. Ids are also the texts; the first key is the main
 * root; any other id that is nobody's child is a floating topic. All times are 0.
 */
export function docFrom(
  tree: Record<string, string[]>,
  extra: Record<string, Partial<MapNode>> = {},
): MapDocument {
  const order: string[] = [];
  const parentOf = new Map<string, string>();
  for (const [parent, children] of Object.entries(tree)) {
    if (!order.includes(parent)) order.push(parent);
    for (const child of children) {
      if (!order.includes(child)) order.push(child);
      parentOf.set(child, parent);
    }
  }
  const nodes = emptyNodeMap();
  for (const id of order) {
    nodes[id] = {
      id,
      parentId: parentOf.get(id) ?? null,
      text: id,
      children: [...(Object.hasOwn(tree, id) ? tree[id] : [])],
      ...extra[id],
      meta: { createdAt: 0, updatedAt: 0 },
    };
  }
  return {
    version: 1,
    id: 'doc_fixture',
    title: 'Fixture',
    rootId: order[0],
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: 0, updatedAt: 0, appVersion: '0.1.0' },
  };
}

export const PNG = { src: 'data:image/png;base64,AAAA', naturalWidth: 10, naturalHeight: 10 };

/**
 * R [A [A1], B], floating F [F1]; A has a side, icon, note and position; B an image and a palette
 * colour; A1 an explicit colour and a task.
 */
export function editingFixture(): MapDocument {
  return docFrom(
    { R: ['A', 'B'], A: ['A1'], F: ['F1'] },
    {
      A: { side: 'right', icon: '⭐', note: 'n', manualPosition: { x: 10, y: 20 } },
      B: { image: { ...PNG, displayWidth: 200 }, style: { paletteIndex: 1 } },
      A1: { style: { fill: '#123456' }, task: { done: false, priority: 1 } },
    },
  );
}
