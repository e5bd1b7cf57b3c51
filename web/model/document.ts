import { t } from '../i18n';
import { newDocId, newNodeId } from './ids';
import { emptyNodeMap } from './nodeMap';
import type { MapDocument, MapNode } from './types';

export const APP_VERSION = '0.1.0';

export type NodeFields = Partial<MapNode> & Pick<MapNode, 'parentId' | 'text'>;

export function createNode(fields: NodeFields): MapNode {
  const node = {
    id: fields.id ?? newNodeId(),
    parentId: fields.parentId,
    text: fields.text,
    children: fields.children ?? [],
  } as MapNode;
  // In this key order; absent stays absent, since a key holding undefined would later yield a
  // spurious "remove" patch. Written out key by key: this runs once per topic of a stress map.
  if (fields.style !== undefined) node.style = fields.style;
  if (fields.icon !== undefined) node.icon = fields.icon;
  if (fields.note !== undefined) node.note = fields.note;
  if (fields.image !== undefined) node.image = fields.image;
  if (fields.task !== undefined) node.task = fields.task;
  if (fields.collapsed !== undefined) node.collapsed = fields.collapsed;
  if (fields.manualPosition !== undefined) node.manualPosition = fields.manualPosition;
  if (fields.side !== undefined) node.side = fields.side;
  if (fields.meta !== undefined) node.meta = fields.meta;
  else {
    const now = Date.now();
    node.meta = { createdAt: now, updatedAt: now };
  }
  return node;
}

export function createDocument(title: string = t('common.newDoc')): MapDocument {
  const root = createNode({ parentId: null, text: title });
  const now = Date.now();
  const nodes = emptyNodeMap();
  nodes[root.id] = root;
  return {
    version: 1,
    id: newDocId(),
    title,
    rootId: root.id,
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: now, updatedAt: now, appVersion: APP_VERSION },
  };
}
