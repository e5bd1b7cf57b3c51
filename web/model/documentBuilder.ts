import { t } from '../i18n';
import { createNode, type NodeFields } from './document';
import { emptyNodeMap } from './nodeMap';
import type { MapDocument, MapNode } from './types';

export type ChildFields = Omit<Partial<MapNode>, 'parentId'>;

/**
 * Appends many topics to a copy of a document in linear time: the node map is copied once and
 * each parent record at most once, instead of once per added topic.
 */
export class DocumentBuilder {
  private readonly nodes: Record<string, MapNode>;
  /** Records of the given document already copied; topics added here are private from the start. */
  private readonly copied = new Set<string>();

  constructor(private readonly base: MapDocument) {
    this.nodes = Object.assign(emptyNodeMap(), base.nodes);
  }

  has(id: string): boolean {
    return Object.hasOwn(this.nodes, id);
  }

  node(id: string): MapNode | undefined {
    return this.has(id) ? this.nodes[id] : undefined;
  }

  setText(id: string, text: string): void {
    this.own(id).text = text;
  }

  add(parentId: string, fields: ChildFields = {}): string {
    if (!this.has(parentId)) throw new Error(`Parent ${parentId} not found`);
    const node = createNode(this.fieldsFor(parentId, fields));
    this.nodes[node.id] = node;
    this.own(parentId).children.push(node.id);
    return node.id;
  }

  finish(): MapDocument {
    return { ...this.base, nodes: this.nodes, meta: { ...this.base.meta, updatedAt: Date.now() } };
  }

  private fieldsFor(parentId: string, fields: ChildFields): NodeFields {
    return { ...fields, parentId, text: fields.text ?? t('common.newNode') };
  }

  private own(id: string): MapNode {
    if (Object.hasOwn(this.base.nodes, id) && !this.copied.has(id)) {
      const old = this.nodes[id];
      this.nodes[id] = { ...old, children: Array.isArray(old.children) ? [...old.children] : [] };
      this.copied.add(id);
    }
    return this.nodes[id];
  }
}

/** One topic appended under a parent: a new document, the given one unchanged. */
export function addChildNode(
  doc: MapDocument,
  parentId: string,
  fields: ChildFields = {},
): { doc: MapDocument; nodeId: string } {
  const builder = new DocumentBuilder(doc);
  const nodeId = builder.add(parentId, fields);
  return { doc: builder.finish(), nodeId };
}
