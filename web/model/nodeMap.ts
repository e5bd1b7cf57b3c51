import type { MapNode } from './types';

// Topic ids may be any text, "__proto__" and "constructor" included. The id-keyed `nodes` record has
// no prototype, so every id is an own key that reads, writes and deletes like any other.

export function emptyNodeMap(): Record<string, MapNode> {
  return Object.create(null) as Record<string, MapNode>;
}

/** `nodes` as a record without a prototype, in the same key order; the very record when it is one. */
export function ownNodeMap(nodes: Record<string, MapNode>): Record<string, MapNode> {
  return Object.getPrototypeOf(nodes) === null ? nodes : Object.assign(emptyNodeMap(), nodes);
}
