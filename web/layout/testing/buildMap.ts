import type { MapDocument, MapNode } from '../../model/types';

/** A topic for test documents: `parent` names the parent id, null for a tree top. */
export interface TopicSpec extends Partial<Omit<MapNode, 'id' | 'parentId' | 'children' | 'meta'>> {
  id: string;
  parent: string | null;
}

/** Builds a document from topics in document order; children follow the order of the list. */
export function buildMap(topics: TopicSpec[], rootId = topics[0]?.id ?? 'root'): MapDocument {
  const nodes: Record<string, MapNode> = {};
  for (const { id, parent, text = '', ...rest } of topics) {
    nodes[id] = { id, parentId: parent, text, children: [], meta: { createdAt: 0, updatedAt: 0 }, ...rest };
  }
  for (const { id, parent } of topics) {
    if (parent !== null && nodes[parent] !== undefined) nodes[parent].children.push(id);
  }
  return {
    version: 1,
    id: 'doc_test',
    title: 'Test',
    rootId,
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: 0, updatedAt: 0, appVersion: '0.1.0' },
  };
}
