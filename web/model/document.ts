import { t } from '../i18n';
import { newDocId, newNodeId } from './ids';
import type { MapDocument, MapNode } from './types';

export const APP_VERSION = '0.1.0';

export type NodeFields = Partial<MapNode> & Pick<MapNode, 'parentId' | 'text'>;

// Key order of a topic record in memory and so in the file.
const OPTIONAL_KEYS = [
  'style',
  'icon',
  'note',
  'image',
  'task',
  'collapsed',
  'manualPosition',
  'side',
] as const satisfies readonly (keyof MapNode)[];

export function createNode(fields: NodeFields): MapNode {
  const now = Date.now();
  const node: Record<string, unknown> = {
    id: fields.id ?? newNodeId(),
    parentId: fields.parentId,
    text: fields.text,
    children: fields.children ?? [],
  };
  // Absent stays absent: a key holding undefined would later yield a spurious "remove" patch.
  for (const key of OPTIONAL_KEYS) {
    if (fields[key] !== undefined) node[key] = fields[key];
  }
  node.meta = fields.meta ?? { createdAt: now, updatedAt: now };
  return node as unknown as MapNode;
}

export function createDocument(title: string = t('common.newDoc')): MapDocument {
  const root = createNode({ parentId: null, text: title });
  const now = Date.now();
  return {
    version: 1,
    id: newDocId(),
    title,
    rootId: root.id,
    nodes: { [root.id]: root },
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: now, updatedAt: now, appVersion: APP_VERSION },
  };
}
