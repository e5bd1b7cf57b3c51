import { linkMarkup } from '../canvas/markup';
import { t } from '../i18n';
import { APP_VERSION, createNode, newDocId } from '../model';
import type { MapDocument, MapNode } from '../model/types';
import { findElement, parseXml } from './xmlParse';

function isOutline(element: Element): boolean {
  return element.tagName.toLowerCase() === 'outline';
}

function outlineChildren(parent: Element): Element[] {
  const out: Element[] = [];
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling) {
    if (isOutline(child)) out.push(child);
  }
  return out;
}

function headTitle(doc: Document): string {
  const title = findElement(doc, (e) => e.tagName === 'title' && e.parentElement?.tagName === 'head');
  return title ? (title.textContent ?? '').trim() : '';
}

function topicText(outline: Element): string {
  const text = outline.getAttribute('text') ?? outline.getAttribute('title') ?? '';
  const link = outline.getAttribute('url') ?? outline.getAttribute('xmlUrl') ?? '';
  return text !== '' && link !== '' ? linkMarkup(text, link) : text;
}

/** Reads an OPML outline: the first top-level outline is the main root, the others float. */
export function importOpml(text: string): MapDocument {
  const parsed = parseXml(text);
  if (!parsed.ok) throw new Error(t('io.opmlParseFailed', { error: parsed.error }));
  const xml = parsed.doc;
  const body = findElement(xml, (e) => e.tagName === 'body');
  if (!body) throw new Error(t('io.opmlMissingBody'));
  const tops = outlineChildren(body);
  if (tops.length === 0) throw new Error(t('io.opmlNoOutline'));

  const firstText = tops[0].getAttribute('text');
  const title = headTitle(xml) || (firstText ?? t('io.opmlDefaultTitle'));
  const nodes: Record<string, MapNode> = {};
  let rootId = '';
  // Depth first in document order, so the floating topics keep their order in `nodes`.
  const stack: { outline: Element; parent: MapNode | null }[] = [];
  for (let i = tops.length - 1; i >= 0; i -= 1) stack.push({ outline: tops[i], parent: null });
  while (stack.length > 0) {
    const { outline, parent } = stack.pop()!;
    const node = createNode({ parentId: parent ? parent.id : null, text: topicText(outline) });
    const note = outline.getAttribute('_note');
    if (note) node.note = note;
    nodes[node.id] = node;
    if (parent) parent.children.push(node.id);
    else if (rootId === '') rootId = node.id;
    const children = outlineChildren(outline);
    for (let i = children.length - 1; i >= 0; i -= 1) stack.push({ outline: children[i], parent: node });
  }
  const now = Date.now();
  return {
    version: 1,
    id: newDocId(),
    title,
    rootId,
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: now, updatedAt: now, appVersion: APP_VERSION },
  };
}
