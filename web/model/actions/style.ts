import type { Draft } from 'immer';
import { nodeOf, touchDocument } from '../tree';
import type { MapNode, NodeStyle } from '../types';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

export const PALETTE_SIZE = 5;

function draftStyle(node: Draft<MapNode>): Draft<NodeStyle> {
  if (typeof node.style !== 'object' || node.style === null) node.style = {};
  return node.style;
}

export function setStyle({ doc }: EditContext, id: string, style: Partial<NodeStyle>): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  return {
    kind: 'setStyle',
    edit: (d) => {
      const target = draftStyle(d.nodes[id]);
      // Key by key, so values that are already there record nothing.
      for (const [key, value] of Object.entries(style) as [keyof NodeStyle, NodeStyle[keyof NodeStyle]][]) {
        if (value === undefined) {
          if (target[key] !== undefined) delete target[key];
        } else {
          (target as Record<string, unknown>)[key] = value;
        }
      }
    },
    result: undefined,
  };
}

export function setPaletteIndex({ doc }: EditContext, id: string, index: number | null): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  if (index !== null && !(Number.isInteger(index) && index >= 0 && index < PALETTE_SIZE)) return refuseVoid;
  return {
    kind: 'setPaletteIndex',
    edit: (d) => {
      const target = draftStyle(d.nodes[id]);
      if (index === null) {
        if (target.paletteIndex !== undefined) delete target.paletteIndex;
      } else {
        target.paletteIndex = index;
        if (target.fill !== undefined) delete target.fill;
      }
    },
    result: undefined,
  };
}

export function setPalette({ doc, now }: EditContext, preset: string): EditOutcome<void> {
  const old = typeof doc.theme === 'object' && doc.theme !== null ? doc.theme : { preset: 'light' as const };
  return {
    kind: 'setPalette',
    edit: (d) => {
      d.theme = { ...old, palette: preset };
      touchDocument(d, now);
    },
    result: undefined,
  };
}
