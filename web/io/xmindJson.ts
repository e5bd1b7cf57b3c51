import { t } from '../i18n';
import { createDocument, createNode } from '../model';
import type { MapDocument } from '../model/types';

// Workbook fields are outside input: a field of the wrong type counts as absent.
type Json = Record<string, unknown>;

function record(value: unknown): Json | undefined {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Json) : undefined;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function plainNote(topic: Json): string | undefined {
  const content = text(record(record(topic.notes)?.plain)?.content)?.trim();
  return content ? content : undefined;
}

function topicList(topic: Json, group: 'attached' | 'detached'): Json[] {
  const list = record(topic.children)?.[group];
  if (!Array.isArray(list)) return [];
  const out: Json[] = [];
  for (const item of list) {
    const entry = record(item);
    if (entry) out.push(entry);
  }
  return out;
}

interface Pending {
  topic: Json;
  parentId: string | null;
}

/** Pushed so that they come off the stack in order: attached children first, then detached topics. */
function pushTopics(stack: Pending[], topic: Json, id: string): void {
  const detached = topicList(topic, 'detached');
  for (let i = detached.length - 1; i >= 0; i -= 1) stack.push({ topic: detached[i], parentId: null });
  const attached = topicList(topic, 'attached');
  for (let i = attached.length - 1; i >= 0; i -= 1) stack.push({ topic: attached[i], parentId: id });
}

/**
 * Adds one workbook topic with its attached topics as children and its detached topics as floating
 * topics, in the order a depth-first reading gives; returns the new topic's id.
 */
export function addXmindJsonTopic(doc: MapDocument, parentId: string | null, topic: Json): string {
  const stack: Pending[] = [{ topic, parentId }];
  let firstId = '';
  while (stack.length > 0) {
    const next = stack.pop()!;
    const node = createNode({ parentId: next.parentId, text: text(next.topic.title)?.trim() ?? '' });
    const note = plainNote(next.topic);
    if (note !== undefined) node.note = note;
    doc.nodes[node.id] = node;
    if (next.parentId !== null) doc.nodes[next.parentId].children.push(node.id);
    if (firstId === '') firstId = node.id;
    pushTopics(stack, next.topic, node.id);
  }
  return firstId;
}

export function importXmindJson(source: string): MapDocument {
  let value: unknown;
  try {
    value = JSON.parse(source);
  } catch (reason) {
    const error = reason instanceof Error ? reason.message : String(reason);
    throw new Error(t('io.xmindJsonParseFailed', { error }), { cause: reason });
  }
  const sheets = Array.isArray(value) ? value : [value];
  const firstSheet = record(sheets[0]);
  const central = record(firstSheet?.rootTopic);
  if (!firstSheet || !central) throw new Error(t('io.xmindNoSheet'));

  const fallback = t('io.xmindImportTitle');
  const title = (text(central.title) || text(firstSheet.title) || fallback).trim() || fallback;
  const doc = createDocument(title);
  const root = doc.nodes[doc.rootId];
  const centralTitle = text(central.title)?.trim();
  root.text = centralTitle ? centralTitle : title;
  const note = plainNote(central);
  if (note !== undefined) root.note = note;

  for (const topic of topicList(central, 'attached')) addXmindJsonTopic(doc, doc.rootId, topic);
  for (const topic of topicList(central, 'detached')) addXmindJsonTopic(doc, null, topic);
  for (const sheet of sheets.slice(1)) {
    const later = record(record(sheet)?.rootTopic);
    if (later) addXmindJsonTopic(doc, null, later);
  }
  doc.meta.updatedAt = Date.now();
  return doc;
}
