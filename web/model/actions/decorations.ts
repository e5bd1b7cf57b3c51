import { nodeOf, touchNode } from '../tree';
import type { NodeImage } from '../types';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

export const IMAGE_MIN_WIDTH = 80;
export const IMAGE_MAX_WIDTH = 500;

// Deleting only a key that holds a value: deleting an undefined one still yields a "remove" patch.
function setOrClear(
  key: 'icon' | 'note',
  { doc }: EditContext,
  id: string,
  value?: string,
): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  const kind = key === 'icon' ? 'setIcon' : 'setNote';
  return {
    kind,
    edit: (d) => {
      const node = d.nodes[id];
      if (value) node[key] = value;
      else if (node[key] !== undefined) delete node[key];
    },
    result: undefined,
  };
}

export function setIcon(ctx: EditContext, id: string, icon?: string | null): EditOutcome<void> {
  return setOrClear('icon', ctx, id, icon ?? undefined);
}

export function setNote(ctx: EditContext, id: string, note?: string | null): EditOutcome<void> {
  return setOrClear('note', ctx, id, note ?? undefined);
}

export function setImage({ doc, now }: EditContext, id: string, image?: NodeImage | null): EditOutcome<void> {
  const topic = nodeOf(doc, id);
  if (!topic) return refuseVoid;
  return {
    kind: 'setImage',
    edit: (d) => {
      const node = d.nodes[id];
      if (image) {
        if (topic.image === image) return;
        node.image = image;
      } else {
        if (node.image === undefined) return;
        delete node.image;
      }
      touchNode(node, now);
    },
    result: undefined,
  };
}

export function setImageDisplayWidth({ doc }: EditContext, id: string, width: number): EditOutcome<void> {
  const topic = nodeOf(doc, id);
  // A non-finite width would be written to the file as null.
  if (!topic || !Number.isFinite(width)) return refuseVoid;
  const clamped = Math.min(IMAGE_MAX_WIDTH, Math.max(IMAGE_MIN_WIDTH, width));
  return {
    kind: 'resizeImage',
    edit: (d) => {
      const image = d.nodes[id].image;
      if (typeof image === 'object' && image !== null) image.displayWidth = clamped;
    },
    result: undefined,
  };
}
