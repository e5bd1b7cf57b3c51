import { inlinePlainText } from '../markup';
import type { MapNode } from '../../model/types';

// Topic records never change once made (an edit makes a new record), so each record's plain text
// is worked out once and shared by every later search, palette query and redraw.
const plain = new WeakMap<MapNode, string>();
const lower = new WeakMap<MapNode, string>();
const lowerNote = new WeakMap<MapNode, string>();

/** The topic's text without inline markup. */
export function plainTextOf(node: MapNode): string {
  let text = plain.get(node);
  if (text === undefined) {
    text = inlinePlainText(typeof node.text === 'string' ? node.text : '');
    plain.set(node, text);
  }
  return text;
}

/** The plain text in the platform's default lower case, for substring matching. */
export function lowerPlainTextOf(node: MapNode): string {
  let text = lower.get(node);
  if (text === undefined) {
    text = plainTextOf(node).toLowerCase();
    lower.set(node, text);
  }
  return text;
}

/** The raw note in the platform's default lower case; empty without a note. */
export function lowerNoteOf(node: MapNode): string {
  let text = lowerNote.get(node);
  if (text === undefined) {
    text = typeof node.note === 'string' ? node.note.toLowerCase() : '';
    lowerNote.set(node, text);
  }
  return text;
}
