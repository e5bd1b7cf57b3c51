import type { MapDocument } from '../model/types';
import { buildDocumentFromOutline, type OutlineEntry } from './outlineDocument';
import { splitIcon, splitTaskBox } from './taskAndIcon';

export const MARKDOWN_FALLBACK_TITLE = 'Markdown Import';

const BLANK = /^\s*$/;
const HEADING = /^(#{1,6})\s+([^]*)$/;
const QUOTE = /^\s*>\s?([^]*)$/;
const LIST_ITEM = /^(\s*)(?:[-*+]|\d+\.)\s+([^]*)$/;

function entryFor(depth: number, rest: string, floatingRoot?: boolean): OutlineEntry {
  const boxed = splitTaskBox(rest.trim());
  const iconed = splitIcon(boxed.text);
  const entry: OutlineEntry = { depth, text: iconed.text };
  if (iconed.icon !== undefined) entry.icon = iconed.icon;
  if (boxed.task !== undefined) entry.task = boxed.task;
  if (floatingRoot !== undefined) entry.floatingRoot = floatingRoot;
  return entry;
}

// A note that so far holds only empty lines still takes the line break, or leading empty lines of a
// note would be lost on reading back.
function appendNote(entry: OutlineEntry, line: string): void {
  entry.note = entry.note === undefined ? line : `${entry.note}\n${line}`;
}

/** Reads headings, list items, quotes and paragraphs line by line; every text gives a document. */
export function importMarkdown(text: string): MapDocument {
  const entries: OutlineEntry[] = [];
  let headingsOfLevelOne = 0;
  let listBaseDepth = 1;
  let baseIndent: number | undefined;
  for (const line of text.replace(/\r\n/g, '\n').split('\n')) {
    if (BLANK.test(line)) continue;
    const heading = HEADING.exec(line);
    if (heading) {
      const level = heading[1].length;
      if (level === 1) {
        headingsOfLevelOne += 1;
        entries.push(entryFor(0, heading[2], headingsOfLevelOne > 1));
      } else {
        entries.push(entryFor(level - 1, heading[2]));
      }
      listBaseDepth = level;
      baseIndent = undefined;
      continue;
    }
    const last = entries.length > 0 ? entries[entries.length - 1] : undefined;
    const quote = last && QUOTE.exec(line);
    if (last && quote) {
      appendNote(last, quote[1]);
      continue;
    }
    const item = LIST_ITEM.exec(line);
    if (item) {
      const indent = item[1].length;
      if (baseIndent === undefined) baseIndent = indent;
      const depth = listBaseDepth + Math.max(0, Math.floor((indent - baseIndent) / 2));
      entries.push(entryFor(depth, item[2]));
      continue;
    }
    if (last) appendNote(last, line);
  }
  return buildDocumentFromOutline(entries, MARKDOWN_FALLBACK_TITLE);
}
