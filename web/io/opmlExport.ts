import { childrenOf, nodeOf } from '../model';
import type { MapDocument, MapNode } from '../model/types';
import { TextChunks } from './textChunks';
import { optionalText, textOf, walkTrees } from './topicFields';
import { escapeXmlAttribute } from './xmlText';

function rfc1123(ms: unknown): string {
  // A file without usable times still gets a date that readers accept.
  const date = new Date(typeof ms === 'number' && Number.isFinite(ms) ? ms : Date.now());
  return Number.isNaN(date.getTime()) ? new Date().toUTCString() : date.toUTCString();
}

/** An OPML 2.0 outline per topic; the note travels in `_note`. */
export function exportOpml(doc: MapDocument): string {
  const meta = typeof doc.meta === 'object' && doc.meta !== null ? doc.meta : undefined;
  const title = typeof doc.title === 'string' ? doc.title : '';
  const lines = new TextChunks('\n');
  for (const line of [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<opml version="2.0">',
    '  <head>',
    `    <title>${escapeXmlAttribute(title)}</title>`,
    `    <dateCreated>${rfc1123(meta?.createdAt)}</dateCreated>`,
    `    <dateModified>${rfc1123(meta?.updatedAt)}</dateModified>`,
    '  </head>',
    '  <body>',
  ]) {
    lines.push(line);
  }
  // Closing tags wait on a stack until the walk leaves the topic's subtree.
  const open: { depth: number; indent: string }[] = [];
  const closeTo = (depth: number) => {
    while (open.length > 0 && open[open.length - 1].depth >= depth) {
      lines.push(`${open.pop()!.indent}</outline>`);
    }
  };
  const seenBefore = new Set<string>();
  walkTrees(doc, ({ id, node, depth }) => {
    seenBefore.add(id);
    closeTo(depth);
    const indent = ' '.repeat(4 + 2 * depth);
    const note = optionalText(node.note);
    const attributes =
      ` text="${escapeXmlAttribute(textOf(node))}"` + (note ? ` _note="${escapeXmlAttribute(note)}"` : '');
    if (hasWrittenChild(doc, node, seenBefore)) {
      lines.push(`${indent}<outline${attributes}>`);
      open.push({ depth, indent });
    } else {
      lines.push(`${indent}<outline${attributes}/>`);
    }
  });
  closeTo(0);
  lines.push('  </body>');
  lines.push('</opml>');
  return lines.join();
}

/** Whether the walk will write a child under this topic: it must exist and not have been written. */
function hasWrittenChild(doc: MapDocument, node: MapNode, written: ReadonlySet<string>): boolean {
  for (const child of childrenOf(node)) {
    if (typeof child === 'string' && !written.has(child) && nodeOf(doc, child)) return true;
  }
  return false;
}
