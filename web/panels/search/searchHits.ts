import { t } from '../../i18n';
import type { LayoutResult } from '../../layout';
import { childrenOf, nodeOf } from '../../model';
import type { MapDocument } from '../../model/types';
import type { Viewport } from '../../canvas/viewport/viewport';
import { lowerPlainTextOf } from '../shared/plainText';
import { treeTops } from '../shared/treeTops';

/** How far inside the viewport the current hit is kept. */
export const REVEAL_MARGIN = 40;

/**
 * Topics whose plain text or raw note contains the trimmed, lower-cased query: the main tree first,
 * then the floating trees in `nodes` order, each depth first; collapsed topics' children are not walked.
 */
export function searchHits(doc: MapDocument, query: string): string[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [];
  const hits: string[] = [];
  const seen = new Set<string>();
  for (const top of treeTops(doc)) {
    const stack = [top];
    while (stack.length > 0) {
      const id = stack.pop() as string;
      const node = nodeOf(doc, id);
      if (!node || seen.has(id)) continue;
      seen.add(id);
      const note = typeof node.note === 'string' ? node.note : '';
      if (lowerPlainTextOf(node).includes(q) || note.toLowerCase().includes(q)) hits.push(id);
      if (node.collapsed === true) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]);
    }
  }
  return hits;
}

/** The index after the hits changed: an index still inside the list stays, anything else is 0. */
export function keptSearchIndex(index: number, count: number): number {
  return count > 0 && index >= 0 && index < count ? index : 0;
}

export function nextSearchIndex(index: number, count: number): number {
  return count > 0 ? (index + 1) % count : index;
}

export function prevSearchIndex(index: number, count: number): number {
  return count > 0 ? (index - 1 + count) % count : index;
}

/** "i / n", "No match" for a typed query without hits, nothing before anything is typed. */
export function searchCounterText(query: string, totalHits: number, currentIndex: number): string {
  if (totalHits === 0) return query === '' ? '' : t('search.noMatch');
  return `${currentIndex + 1} / ${totalHits}`;
}

export interface ScreenBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

function shiftInto(start: number, size: number, limit: number): number {
  if (start < REVEAL_MARGIN) return REVEAL_MARGIN - start;
  if (start + size > limit - REVEAL_MARGIN) return limit - REVEAL_MARGIN - (start + size);
  return 0;
}

/**
 * The pan that brings a canvas box 40 px inside a viewport W x H without changing the scale; a box
 * larger than the viewport aligns its left or top edge. {0, 0} when it is inside already.
 */
export function revealShift(
  box: ScreenBox,
  view: Viewport,
  width: number,
  height: number,
): { dx: number; dy: number } {
  const x = box.x * view.scale + view.tx;
  const y = box.y * view.scale + view.ty;
  return {
    dx: shiftInto(x, box.w * view.scale, width),
    dy: shiftInto(y, box.h * view.scale, height),
  };
}

/** The pan that reveals a laid-out topic, or null when the layout has no place for it. */
export function revealPan(
  layout: Pick<LayoutResult, 'positions' | 'measurements'>,
  id: string,
  view: Viewport,
  width: number,
  height: number,
): { dx: number; dy: number } | null {
  const pos = layout.positions.get(id);
  const size = layout.measurements.get(id);
  if (!pos || !size) return null;
  return revealShift({ x: pos.x, y: pos.y, w: size.width, h: size.height }, view, width, height);
}
