// Which blocks the list's view reaches. Every row is as tall as the next, so a block's place follows from the
// rows before it, and the scroll handler reads no layout.
import { OUTLINE_ROW_HEIGHT, type OutlineBlock } from './outlineBlocks';

/** The list's padding below its last row (the style sheet's). */
export const LIST_BOTTOM_PADDING = 8;

export interface ListView {
  /** The list's scroll offset. */
  top: number;
  /** Its visible height. */
  height: number;
}

/**
 * The keys of the blocks within a view's height above or below the view, in order: they are built before
 * they scroll in. The offset is clamped as the list clamps it once its rows got fewer.
 */
export function blocksNear(blocks: readonly OutlineBlock[], view: ListView): string[] {
  let rows = 0;
  for (const block of blocks) rows += block.rows.length;
  const content = rows * OUTLINE_ROW_HEIGHT + LIST_BOTTOM_PADDING;
  const top = Math.max(0, Math.min(view.top, content - view.height));
  const from = top - view.height;
  const to = top + 2 * view.height;
  const keys: string[] = [];
  let y = 0;
  for (const block of blocks) {
    if (y >= to) break;
    const bottom = y + block.rows.length * OUTLINE_ROW_HEIGHT;
    if (bottom > from) keys.push(block.key);
    y = bottom;
  }
  return keys;
}

/** The key of the block holding the row at `index`, if there is such a row. */
export function blockKeyAt(blocks: readonly OutlineBlock[], index: number): string | undefined {
  let end = 0;
  for (const block of blocks) {
    end += block.rows.length;
    if (index < end) return index >= 0 ? block.key : undefined;
  }
  return undefined;
}
