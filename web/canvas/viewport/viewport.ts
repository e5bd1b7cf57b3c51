// The view onto the canvas and the pure operations that move and scale it.
import type { Bounds } from '../../layout';

export type { Bounds };

export interface Viewport {
  tx: number;
  ty: number;
  scale: number;
}

export interface ViewSize {
  w: number;
  h: number;
}

export const MIN_SCALE = 0.15;
export const MAX_SCALE = 4;
/** A fit never enlarges the map beyond its natural size. */
export const FIT_MAX_SCALE = 1;
export const FIT_PADDING = 60;

export const INITIAL_VIEWPORT: Viewport = { tx: 0, ty: 0, scale: 1 };

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

export function clampScale(scale: number): number {
  return clamp(scale, MIN_SCALE, MAX_SCALE);
}

export function panBy(view: Viewport, dx: number, dy: number): Viewport {
  if (!Number.isFinite(dx) || !Number.isFinite(dy)) return view;
  return { tx: view.tx + dx, ty: view.ty + dy, scale: view.scale };
}

/** Scales about the viewport point (x, y), which keeps showing the same canvas point. */
export function zoomAt(view: Viewport, x: number, y: number, factor: number): Viewport {
  if (![x, y, factor].every(Number.isFinite) || factor <= 0) return view;
  const scale = clampScale(view.scale * factor);
  const k = scale / view.scale;
  return { tx: x - (x - view.tx) * k, ty: y - (y - view.ty) * k, scale };
}

/** Centres `box` in a viewport of `size`; a degenerate or non-finite box gives the initial view. */
export function fitTo(box: Bounds, size: ViewSize, pad = FIT_PADDING): Viewport {
  const bw = box.maxX - box.minX;
  const bh = box.maxY - box.minY;
  if (!(bw > 0) || !(bh > 0) || !Number.isFinite(bw) || !Number.isFinite(bh)) return INITIAL_VIEWPORT;
  if (!Number.isFinite(size.w) || !Number.isFinite(size.h)) return INITIAL_VIEWPORT;
  const s = clamp(Math.min((size.w - 2 * pad) / bw, (size.h - 2 * pad) / bh), MIN_SCALE, FIT_MAX_SCALE);
  return { tx: (size.w - bw * s) / 2 - box.minX * s, ty: (size.h - bh * s) / 2 - box.minY * s, scale: s };
}

export function canvasToViewport(view: Viewport, cx: number, cy: number): { x: number; y: number } {
  return { x: cx * view.scale + view.tx, y: cy * view.scale + view.ty };
}

export function viewportToCanvas(view: Viewport, vx: number, vy: number): { x: number; y: number } {
  return { x: (vx - view.tx) / view.scale, y: (vy - view.ty) / view.scale };
}

export function canvasTransform(view: Viewport): string {
  return `translate3d(${view.tx}px, ${view.ty}px, 0) scale(${view.scale})`;
}
