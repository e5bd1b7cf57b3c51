// What the assistant tells the model about a topic's place in the map. Files may hold cycles and
// dangling ids: every walk here is bounded and skips what does not exist.
import { childrenOf, nodeOf } from '../../model/tree';
import type { MapDocument, MapNode } from '../../model/types';
import { EMPTY_TOPIC_TEXT } from './promptTexts';

const ANCESTOR_LIMIT = 5;
const SIBLING_LIMIT = 8;
const OUTLINE_CHILD_LIMIT = 10;

export function textOf(node: MapNode | undefined): string {
  return node && typeof node.text === 'string' ? node.text : '';
}

function shownText(node: MapNode | undefined): string {
  return textOf(node) || EMPTY_TOPIC_TEXT;
}

/** The nearest ancestors, at most `limit`, the outermost first. */
export function ancestorTexts(doc: MapDocument, id: string, limit = ANCESTOR_LIMIT): string[] {
  const texts: string[] = [];
  let current = nodeOf(doc, id);
  while (current && typeof current.parentId === 'string' && texts.length < limit) {
    const parent = nodeOf(doc, current.parentId);
    if (!parent) break;
    texts.unshift(shownText(parent));
    current = parent;
  }
  return texts;
}

export function siblingTexts(doc: MapDocument, topic: MapNode): string[] {
  if (typeof topic.parentId !== 'string') return [];
  const parent = nodeOf(doc, topic.parentId);
  if (!parent) return [];
  return childrenOf(parent)
    .filter((childId) => childId !== topic.id)
    .map((childId) => textOf(nodeOf(doc, childId)))
    .filter((text) => text !== '')
    .slice(0, SIBLING_LIMIT);
}

export function childTexts(doc: MapDocument, id: string): string[] {
  return childrenOf(nodeOf(doc, id))
    .map((childId) => textOf(nodeOf(doc, childId)))
    .filter((text) => text !== '');
}

/** An indented list of the topic and its descendants down to `depth` levels, ten children a level. */
export function subtreeOutline(doc: MapDocument, id: string, depth = 3, level = 0): string {
  const node = nodeOf(doc, id);
  if (!node || depth <= 0) return '';
  let outline = `${'  '.repeat(level)}- ${shownText(node)}\n`;
  for (const childId of childrenOf(node).slice(0, OUTLINE_CHILD_LIMIT)) {
    outline += subtreeOutline(doc, childId, depth - 1, level + 1);
  }
  return outline;
}
