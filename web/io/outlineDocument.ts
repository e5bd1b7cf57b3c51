import { APP_VERSION, createDocument, createNode, newDocId } from '../model';
import type { MapDocument, MapNode, NodeTask } from '../model/types';

export interface OutlineEntry {
  /** 0 for a top-level topic. */
  depth: number;
  text: string;
  icon?: string;
  task?: { done: boolean };
  /** Lines joined by LF. */
  note?: string;
  /** A level-1 heading after the first. */
  floatingRoot?: boolean;
}

/** Each entry hangs under the nearest shallower entry above it; without one it starts a tree. */
export function buildDocumentFromOutline(
  entries: readonly OutlineEntry[],
  fallbackTitle: string,
): MapDocument {
  if (entries.length === 0) return createDocument(fallbackTitle);
  const now = Date.now();
  const nodes: Record<string, MapNode> = {};
  let rootId: string | undefined;
  let stack: { id: string; depth: number }[] = [];
  for (const entry of entries) {
    const node = createNode({ parentId: null, text: entry.text });
    if (entry.icon !== undefined) node.icon = entry.icon;
    if (entry.task !== undefined) node.task = { done: entry.task.done } satisfies NodeTask;
    if (entry.note) node.note = entry.note;
    nodes[node.id] = node;
    if (entry.depth === 0 && (entry.floatingRoot || rootId === undefined)) {
      if (rootId === undefined) rootId = node.id;
      stack = [{ id: node.id, depth: 0 }];
      continue;
    }
    while (stack.length > 0 && stack[stack.length - 1].depth >= entry.depth) stack.pop();
    const parent = stack.length > 0 ? stack[stack.length - 1] : undefined;
    if (parent) {
      node.parentId = parent.id;
      nodes[parent.id].children.push(node.id);
    } else if (rootId === undefined) {
      rootId = node.id;
    }
    stack.push({ id: node.id, depth: entry.depth });
  }
  const first = entries[0].text;
  return {
    version: 1,
    id: newDocId(),
    title: first === '' ? fallbackTitle : first,
    // The first entry always becomes the main root.
    rootId: rootId as string,
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: now, updatedAt: now, appVersion: APP_VERSION },
  };
}
