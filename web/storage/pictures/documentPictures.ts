// A document's pictures taken out, for a copy that names them by the shell's name for their bytes, and put
// back. A picture the copy does not name stays in its document as it was.
import { emptyNodeMap } from '../../model/nodeMap';
import type { MapDocument, MapNode } from '../../model/types';

export interface KeptPicture {
  sha256: string;
  head: string;
}

/** One kept picture and the topics that show it: the rows a record or a snapshot lists. */
export interface PictureRow extends KeptPicture {
  nodes: string[];
}

export interface Dehydrated {
  /** The document with every kept picture's source empty. */
  doc: MapDocument;
  pictures: PictureRow[];
  /** The sources `kept` did not know, left in the document. */
  unkept: string[];
}

export function pictureSources(doc: MapDocument): string[] {
  const sources = new Set<string>();
  for (const node of Object.values(doc.nodes)) {
    const src = node?.image?.src;
    if (typeof src === 'string' && src !== '') sources.add(src);
  }
  return [...sources];
}

/** The document with the pictures of the topics `ids` left without their source; itself when there are none. */
export function withoutSources(doc: MapDocument, ids: readonly string[]): MapDocument {
  if (ids.length === 0) return doc;
  const nodes: Record<string, MapNode> = Object.assign(emptyNodeMap(), doc.nodes);
  for (const id of ids) {
    const node = doc.nodes[id];
    if (node?.image) nodes[id] = { ...node, image: { ...node.image, src: '' } };
  }
  return { ...doc, nodes };
}

export function dehydrate(doc: MapDocument, kept: (src: string) => KeptPicture | undefined): Dehydrated {
  const rows = new Map<string, PictureRow>();
  const unkept = new Set<string>();
  const emptied: string[] = [];
  for (const [id, node] of Object.entries(doc.nodes)) {
    const src = node?.image?.src;
    if (typeof src !== 'string' || src === '') continue;
    const picture = kept(src);
    if (!picture) {
      unkept.add(src);
      continue;
    }
    let row = rows.get(picture.sha256);
    if (!row) rows.set(picture.sha256, (row = { ...picture, nodes: [] }));
    row.nodes.push(id);
    emptied.push(id);
  }
  return { doc: withoutSources(doc, emptied), pictures: [...rows.values()], unkept: [...unkept] };
}

/** The rows of a stored copy; null when they are not rows. */
export function readPictureRows(value: unknown): PictureRow[] | null {
  if (!Array.isArray(value)) return null;
  const rows: PictureRow[] = [];
  for (const row of value) {
    if (typeof row !== 'object' || row === null) return null;
    const { sha256, head, nodes } = row as Record<string, unknown>;
    if (typeof sha256 !== 'string' || typeof head !== 'string' || !Array.isArray(nodes)) return null;
    if (!nodes.every((id) => typeof id === 'string')) return null;
    rows.push({ sha256, head, nodes: nodes as string[] });
  }
  return rows;
}

/**
 * Puts each row's picture back into the topics it names, which a stored copy left empty. A picture that
 * could not be read leaves its topics without one, rather than with a picture of nothing.
 */
export function rehydrate(
  doc: MapDocument,
  rows: readonly PictureRow[],
  sourceOf: (sha256: string) => string | undefined,
): MapDocument {
  if (rows.length === 0) return doc;
  const nodes = Object.assign(emptyNodeMap(), doc.nodes);
  for (const row of rows) {
    const src = sourceOf(row.sha256);
    for (const id of row.nodes) {
      const node = Object.hasOwn(nodes, id) ? nodes[id] : undefined;
      if (!node?.image || node.image.src !== '') continue;
      if (src === undefined) {
        const without = { ...node };
        delete without.image;
        nodes[id] = without;
      } else {
        nodes[id] = { ...node, image: { ...node.image, src } };
      }
    }
  }
  return { ...doc, nodes };
}
