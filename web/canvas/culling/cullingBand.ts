import type { Viewport } from '../viewport/viewport';
import { CULLING_MARGIN_PX } from './culling';
import { rectContains, type Rect } from './spatialGrid';

/**
 * Screen pixels drawn beyond the margin, so a pan re-culls only every few hundred pixels: a short pan to and
 * fro from a view at rest stays inside and mounts or drops nothing.
 */
export const CULLING_BAND_PX = 300;
/** A view at rest further than this off the centre of its drawn set has it culled about itself again. */
export const RECENTRE_PX = CULLING_BAND_PX / 3;
/** Zoomed in this much past the culled scale, the drawn set holds more than the view needs. */
export const RECULL_ZOOM_IN = 1.6;
/**
 * Up to this many drawn boxes are kept while a zoom in of up to RECULL_ZOOM_IN_ALWAYS goes on, and culled
 * once it settles: a zoom goes back and forth, and unmounting hundreds of boxes only to mount them again on
 * the way out costs far more than keeping them a moment. A deeper zoom goes to a detail and culls at once.
 */
export const ZOOM_IN_KEEP = 1000;
export const RECULL_ZOOM_IN_ALWAYS = 3;
/** A view that has not changed for this long has settled. */
export const VIEW_SETTLE_MS = 200;

/** What a view change asks of the drawn set: nothing, a cull now, or a cull once the view settles. */
export type BandVerdict = 'holds' | 'cull' | 'cull-when-settled';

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

/** Whether what was drawn for `area` at `areaScale` (`drawnCount` boxes) still serves this view. */
export function bandVerdict(
  area: Rect,
  areaScale: number,
  drawnCount: number,
  view: Viewport,
  w: number,
  h: number,
): BandVerdict {
  if (!rectContains(area, viewRect(view, w, h, CULLING_MARGIN_PX))) return 'cull';
  if (view.scale > areaScale * RECULL_ZOOM_IN_ALWAYS) return 'cull';
  if (view.scale > areaScale * RECULL_ZOOM_IN)
    return drawnCount > ZOOM_IN_KEEP ? 'cull' : 'cull-when-settled';
  // Centred again once at rest, the next gesture has the whole band on every side.
  const seen = viewRect(view, w, h, 0);
  const offX = (area.left + area.right - seen.left - seen.right) / 2;
  const offY = (area.top + area.bottom - seen.top - seen.bottom) / 2;
  if (Math.max(Math.abs(offX), Math.abs(offY)) * view.scale > RECENTRE_PX) return 'cull-when-settled';
  return 'holds';
}
