import { t } from '../i18n';
import { ownNodeMap } from './nodeMap';
import type { MapDocument, MapNode } from './types';

export function serializeDocument(doc: MapDocument): string {
  return JSON.stringify(doc, null, 2);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/**
 * Reads a document file. Only the version and the root are checked; everything else is kept as it
 * stands, and the tree walks cope with the rest (dangling ids, cycles, missing children). The topics
 * come in a record without a prototype, as every document keeps them.
 */
export function parseDocument(text: string): MapDocument {
  // A syntax error keeps the JSON reader's own message.
  const value: unknown = JSON.parse(text);
  if (!isRecord(value) || Array.isArray(value) || value.version !== 1) {
    throw new Error(t('io.unsupportedVersion'));
  }
  const { nodes, rootId } = value;
  // Own keys only, and the root must be a record: "constructor" or a null root would pass a looser
  // check and crash the first reader.
  if (
    !isRecord(nodes) ||
    Array.isArray(nodes) ||
    typeof rootId !== 'string' ||
    !Object.hasOwn(nodes, rootId) ||
    !isRecord(nodes[rootId]) ||
    Array.isArray(nodes[rootId])
  ) {
    throw new Error(t('io.corruptedRoot'));
  }
  value.nodes = ownNodeMap(nodes as Record<string, MapNode>);
  return value as unknown as MapDocument;
}
