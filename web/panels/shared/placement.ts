// Where the floating editors open, in window or canvas-viewport pixels.

export interface AnchorBox {
  left: number;
  bottom: number;
}

export interface Position {
  left: number;
  top: number;
}

export const ICON_PICKER_WIDTH = 360;
const WINDOW_MARGIN = 12;
const ANCHOR_GAP = 6;

/** Under the anchor, its left edge kept 12 px inside the window on both sides. */
export function iconPickerPosition(anchor: AnchorBox, innerWidth: number): Position {
  let left = anchor.left;
  if (left + ICON_PICKER_WIDTH > innerWidth - WINDOW_MARGIN)
    left = innerWidth - ICON_PICKER_WIDTH - WINDOW_MARGIN;
  if (left < WINDOW_MARGIN) left = WINDOW_MARGIN;
  return { left, top: anchor.bottom + ANCHOR_GAP };
}

export const NOTE_POPOVER_WIDTH = 280;
export const NOTE_POPOVER_GAP = 12;
/** The height assumed for placement; the popover may end up a little taller or shorter. */
export const NOTE_POPOVER_HEIGHT = 180;
const VIEWPORT_MARGIN = 8;

/** A topic's box in canvas coordinates. */
export interface CanvasBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

/**
 * Beside the topic's box on the screen, else below it when the right side has no room, then raised
 * so its assumed height ends 8 px above the bottom; in the viewport element's coordinates.
 */
export function notePopoverPosition(
  box: CanvasBox,
  view: { tx: number; ty: number; scale: number },
  width: number,
  height: number,
): Position {
  const left = box.x * view.scale + view.tx;
  const top = box.y * view.scale + view.ty;
  const w = box.w * view.scale;
  const h = box.h * view.scale;
  let pos: Position = { left: left + w + NOTE_POPOVER_GAP, top };
  if (pos.left + NOTE_POPOVER_WIDTH > width - VIEWPORT_MARGIN) {
    pos = {
      left: Math.min(Math.max(VIEWPORT_MARGIN, left), width - NOTE_POPOVER_WIDTH - VIEWPORT_MARGIN),
      top: top + h + NOTE_POPOVER_GAP,
    };
  }
  if (pos.top + NOTE_POPOVER_HEIGHT > height - VIEWPORT_MARGIN) {
    pos = { ...pos, top: Math.max(VIEWPORT_MARGIN, height - NOTE_POPOVER_HEIGHT - VIEWPORT_MARGIN) };
  }
  return pos;
}
