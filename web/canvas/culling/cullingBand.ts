import type { Viewport } from '../viewport/viewport';
import { CULLING_MARGIN_PX } from './culling';
import { rectContains, type Rect } from './spatialGrid';

/** Screen pixels drawn beyond the margin, so a pan re-culls only every few hundred pixels. */
export const CULLING_BAND_PX = 200;
/** Zoomed in this much past the culled scale, a large drawn set is culled again. */
export const RECULL_ZOOM_IN = 1.6;
/**
 * Up to this many drawn boxes are kept through any zoom in: dropping them would only bring them back on the
 * way out, and unmounting and mounting hundreds of boxes costs far more than keeping them.
 */
export const ZOOM_IN_KEEP = 1000;

/** The canvas rectangle seen in a viewport of w x h, grown by `marginPx` screen pixels on every side. */
export function viewRect(view: Viewport, w: number, h: number, marginPx: number): Rect {
  return {
    left: (-view.tx - marginPx) / view.scale,
    top: (-view.ty - marginPx) / view.scale,
    right: (w - view.tx + marginPx) / view.scale,
    bottom: (h - view.ty + marginPx) / view.scale,
  };
}

/** Where the boxes are drawn when the view culls anew. */
export function cullArea(view: Viewport, w: number, h: number): Rect {
  return viewRect(view, w, h, CULLING_MARGIN_PX + CULLING_BAND_PX);
}

/** Whether what was drawn for `area` at `areaScale` still covers the margin around this view. */
export function bandHolds(
  area: Rect,
  areaScale: number,
  drawnCount: number,
  view: Viewport,
  w: number,
  h: number,
): boolean {
  if (view.scale > areaScale * RECULL_ZOOM_IN && drawnCount > ZOOM_IN_KEEP) return false;
  return rectContains(area, viewRect(view, w, h, CULLING_MARGIN_PX));
}
