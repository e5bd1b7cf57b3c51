// The view operations the application root shares: bringing a topic into view and centring on it.
import type { LayoutResult } from '../../layout';
import { fitTo, type ViewSize, type Viewport } from './viewport';

export const REVEAL_MARGIN = 40;

function topicBox(layout: LayoutResult, id: string) {
  const pos = layout.positions.get(id);
  const size = layout.measurements.get(id);
  return pos && size ? { x: pos.x, y: pos.y, w: size.width, h: size.height } : undefined;
}

// The step runs again on the view change it makes, so it must reach a view it leaves as it is: a box
// larger than the room between the margins keeps its leading edge on the margin instead of being pushed
// between the two edge rules, and a shift below a pixel (rounding) is no shift.
function shiftInto(start: number, end: number, limit: number): number {
  let shift = 0;
  if (start < REVEAL_MARGIN || end - start > limit - 2 * REVEAL_MARGIN) shift = REVEAL_MARGIN - start;
  else if (end > limit - REVEAL_MARGIN) shift = limit - REVEAL_MARGIN - end;
  return Math.abs(shift) < 1 ? 0 : shift;
}

/** The view shifted (never scaled) so the topic lies 40 px inside the viewport; the same view when it does. */
export function ensureVisibleView(
  view: Viewport,
  layout: LayoutResult,
  id: string,
  size: ViewSize,
): Viewport {
  const box = topicBox(layout, id);
  if (!box) return view;
  const left = box.x * view.scale + view.tx;
  const top = box.y * view.scale + view.ty;
  const dx = shiftInto(left, left + box.w * view.scale, size.w);
  const dy = shiftInto(top, top + box.h * view.scale, size.h);
  return dx === 0 && dy === 0 ? view : { ...view, tx: view.tx + dx, ty: view.ty + dy };
}

/** A fit of a box W/c by H/c around the topic's centre, so the zoom stays near where it was. */
export function centeredView(
  view: Viewport,
  layout: LayoutResult,
  id: string,
  size: ViewSize,
): Viewport | undefined {
  const box = topicBox(layout, id);
  if (!box) return undefined;
  const c = view.scale < 0.5 ? 1 : Math.min(1.2, view.scale);
  const cx = box.x + box.w / 2;
  const cy = box.y + box.h / 2;
  const hw = size.w / c / 2;
  const hh = size.h / c / 2;
  return fitTo({ minX: cx - hw, minY: cy - hh, maxX: cx + hw, maxY: cy + hh }, size);
}
