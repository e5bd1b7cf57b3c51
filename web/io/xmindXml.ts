import { t } from '../i18n';
import { createDocument, createNode } from '../model';
import type { MapDocument } from '../model/types';
import { childElements, collectElements, firstChildElement, isNamed, parseXml } from './xmlParse';

const ERROR_LENGTH = 200;

function trimmedText(element: Element | undefined): string {
  return element ? (element.textContent ?? '').trim() : '';
}

function plainNote(topic: Element): string | undefined {
  const notes = firstChildElement(topic, 'notes');
  const note = trimmedText(notes && firstChildElement(notes, 'plain'));
  return note ? note : undefined;
}

function topicGroups(topic: Element): { attached: Element[]; detached: Element[] } {
  const children = firstChildElement(topic, 'children');
  const groups = children ? childElements(children, 'topics') : [];
  const typed = (type: string) => groups.find((group) => group.getAttribute('type') === type);
  // An untyped group holds the attached topics; a floating group never does, or its topics would be
  // added twice.
  const attached = typed('attached') ?? groups.find((group) => group.getAttribute('type') !== 'detached');
  const detached = typed('detached');
  return {
    attached: attached ? childElements(attached, 'topic') : [],
    detached: detached ? childElements(detached, 'topic') : [],
  };
}

interface Pending {
  topic: Element;
  parentId: string | null;
}

function pushTopics(stack: Pending[], topic: Element, id: string): void {
  const { attached, detached } = topicGroups(topic);
  for (let i = detached.length - 1; i >= 0; i -= 1) stack.push({ topic: detached[i], parentId: null });
  for (let i = attached.length - 1; i >= 0; i -= 1) stack.push({ topic: attached[i], parentId: id });
}

/** The XML form of `addXmindJsonTopic`. */
export function addXmindXmlTopic(doc: MapDocument, parentId: string | null, topic: Element): string {
  const stack: Pending[] = [{ topic, parentId }];
  let firstId = '';
  while (stack.length > 0) {
    const next = stack.pop()!;
    const node = createNode({
      parentId: next.parentId,
      text: trimmedText(firstChildElement(next.topic, 'title')),
    });
    const note = plainNote(next.topic);
    if (note !== undefined) node.note = note;
    doc.nodes[node.id] = node;
    if (next.parentId !== null) doc.nodes[next.parentId].children.push(node.id);
    if (firstId === '') firstId = node.id;
    pushTopics(stack, next.topic, node.id);
  }
  return firstId;
}

export function importXmindXml(source: string): MapDocument {
  const parsed = parseXml(source);
  if (!parsed.ok)
    throw new Error(t('io.xmindXmlParseFailed', { error: parsed.error.slice(0, ERROR_LENGTH) }));
  const sheets = collectElements(parsed.doc, (element) => isNamed(element, 'sheet'));
  if (sheets.length === 0) throw new Error(t('io.xmindXmlNoSheet'));
  const central = firstChildElement(sheets[0], 'topic');
  if (!central) throw new Error(t('io.xmindXmlNoRoot'));

  const title =
    trimmedText(firstChildElement(central, 'title')) ||
    trimmedText(firstChildElement(sheets[0], 'title')) ||
    t('io.xmindImportTitle');
  const doc = createDocument(title);
  const note = plainNote(central);
  if (note !== undefined) doc.nodes[doc.rootId].note = note;

  const { attached, detached } = topicGroups(central);
  for (const topic of attached) addXmindXmlTopic(doc, doc.rootId, topic);
  for (const topic of detached) addXmindXmlTopic(doc, null, topic);
  for (const sheet of sheets.slice(1)) {
    const later = firstChildElement(sheet, 'topic');
    if (later) addXmindXmlTopic(doc, null, later);
  }
  doc.meta.updatedAt = Date.now();
  return doc;
}
