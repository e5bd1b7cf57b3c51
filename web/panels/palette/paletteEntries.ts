import { t, type MessageKey } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { lowerPlainTextOf, plainTextOf } from '../../canvas/topics/plainText';
import type { PaletteCommandSpec, PaletteGroup } from './paletteCommands';

export const PALETTE_TOPIC_LIMIT = 50;

/** One line of the palette. */
export interface PaletteEntry {
  /** A command id, or "node:" and the topic id. */
  id: string;
  title: string;
  hint?: string;
  group: PaletteGroup;
  /** The topic of a topic entry. */
  nodeId?: string;
  /** Commands only; a topic entry is run by focusing its topic. */
  run?: () => void;
}

export interface PaletteTopic {
  id: string;
  title: string;
  lower: string;
  isMainRoot: boolean;
  /** Place in the `nodes` map, which breaks ties between equal titles. */
  order: number;
}

// One collator for every comparison: locale-aware, unlike a comparison of code units.
const collator = new Intl.Collator();

function byTitle(a: PaletteTopic, b: PaletteTopic): number {
  return collator.compare(a.title, b.title) || a.order - b.order;
}

export const GROUP_LABEL_KEYS: Record<PaletteGroup, MessageKey> = {
  node: 'cmd.group.node',
  command: 'cmd.group.command',
  file: 'cmd.group.file',
  view: 'cmd.group.view',
};

/** Every topic of the document, hidden ones included, with the title the palette shows and matches. */
export function paletteTopics(doc: MapDocument, emptyTitle: string): PaletteTopic[] {
  const topics: PaletteTopic[] = [];
  let order = 0;
  for (const [id, node] of Object.entries(doc.nodes)) {
    if (typeof node !== 'object' || node === null) continue;
    const plain = plainTextOf(node);
    const title = plain === '' ? emptyTitle : plain;
    topics.push({
      id,
      title,
      lower: plain === '' ? title.toLowerCase() : lowerPlainTextOf(node),
      isMainRoot: id === doc.rootId,
      order: order++,
    });
  }
  return topics;
}

/**
 * The first `limit` of the matching topics in title order, as a full stable sort would give them,
 * without sorting all of them: a big map has thousands, the palette shows fifty.
 */
export function firstTopicsByTitle(
  topics: readonly PaletteTopic[],
  q: string,
  limit = PALETTE_TOPIC_LIMIT,
): PaletteTopic[] {
  const kept: PaletteTopic[] = [];
  for (const topic of topics) {
    if (q !== '' && !topic.lower.includes(q)) continue;
    if (kept.length === limit && byTitle(topic, kept[limit - 1]) >= 0) continue;
    let low = 0;
    let high = kept.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (byTitle(kept[mid], topic) <= 0) low = mid + 1;
      else high = mid;
    }
    kept.splice(low, 0, topic);
    if (kept.length > limit) kept.pop();
  }
  return kept;
}

/** The palette's list for a query: the matching commands in their given order, then at most 50 topics. */
export function paletteEntries(
  commands: readonly PaletteCommandSpec[],
  topics: readonly PaletteTopic[],
  query: string,
): PaletteEntry[] {
  const q = query.trim().toLowerCase();
  const entries: PaletteEntry[] = [];
  for (const command of commands) {
    const title = t(command.titleKey);
    if (q !== '' && !title.toLowerCase().includes(q)) continue;
    const entry: PaletteEntry = {
      id: command.id,
      title,
      group: command.group,
      run: command.run,
    };
    if (command.hint) entry.hint = command.hint;
    entries.push(entry);
  }
  for (const topic of firstTopicsByTitle(topics, q)) {
    entries.push({
      id: `node:${topic.id}`,
      title: topic.title,
      hint: t(topic.isMainRoot ? 'cmd.centerNode' : 'common.node'),
      group: 'node',
      nodeId: topic.id,
    });
  }
  return entries;
}
