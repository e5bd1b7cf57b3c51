// The outline's rows, in blocks: a block far from the view is not built, the engine skips one off screen as
// a whole, and a change draws again only the blocks whose rows or marks changed.
import type { DropZone } from './outlineMoves';
import type { OutlineRow } from './outlineRows';

/** Every row is this tall (the style sheet's row height). */
export const OUTLINE_ROW_HEIGHT = 26;
/** Rows a block holds on average, and at most. */
export const BLOCK_ROWS = 64;
export const BLOCK_MAX_ROWS = 256;

export interface OutlineBlock {
  /** The id of its first row, which keys its drawing. */
  key: string;
  rows: readonly OutlineRow[];
}

/** How the block's rows are marked beyond their topic. */
export interface BlockMarks {
  /** The rows selected or primary, in row order. */
  active: readonly string[];
  /** The rows of a drag under way, in row order. */
  dragging: readonly string[];
  drop: { id: string; zone: DropZone } | null;
  /** The row showing the rename field, if it is in this block. */
  renaming: string | null;
}

export interface RowMarking {
  isActive: (id: string) => boolean;
  isDragging: (id: string) => boolean;
  drop: { id: string; zone: DropZone } | null;
  renaming: string | null;
}

function endsBlock(id: string): boolean {
  let hash = 0x811c9dc5;
  for (let i = 0; i < id.length; i++) hash = Math.imul(hash ^ id.charCodeAt(i), 0x01000193);
  return (hash >>> 0) % BLOCK_ROWS === 0;
}

/**
 * The rows in order, cut after each row whose id falls on a block edge (or at the longest block), so a
 * row added, removed or moved changes its own block and leaves the others as they were.
 */
export function outlineBlocks(rows: readonly OutlineRow[]): OutlineBlock[] {
  const blocks: OutlineBlock[] = [];
  let start = 0;
  for (let i = 0; i < rows.length; i++) {
    if (i + 1 === rows.length || i + 1 - start === BLOCK_MAX_ROWS || endsBlock(rows[i].id)) {
      blocks.push({ key: rows[start].id, rows: rows.slice(start, i + 1) });
      start = i + 1;
    }
  }
  return blocks;
}

export function blockMarks(block: OutlineBlock, marking: RowMarking): BlockMarks {
  const active: string[] = [];
  const dragging: string[] = [];
  let drop: BlockMarks['drop'] = null;
  let renaming: string | null = null;
  for (const { id } of block.rows) {
    if (marking.isActive(id)) active.push(id);
    if (marking.isDragging(id)) dragging.push(id);
    if (marking.drop?.id === id) drop = marking.drop;
    if (marking.renaming === id) renaming = id;
  }
  return { active, dragging, drop, renaming };
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

export function sameMarks(a: BlockMarks, b: BlockMarks): boolean {
  return (
    sameIds(a.active, b.active) &&
    sameIds(a.dragging, b.dragging) &&
    a.drop?.id === b.drop?.id &&
    a.drop?.zone === b.drop?.zone &&
    a.renaming === b.renaming
  );
}

function sameRow(a: OutlineRow, b: OutlineRow): boolean {
  return (
    a === b ||
    (a.id === b.id &&
      a.depth === b.depth &&
      a.text === b.text &&
      a.collapsed === b.collapsed &&
      a.hasChildren === b.hasChildren &&
      a.icon === b.icon &&
      a.done === b.done &&
      a.isRoot === b.isRoot)
  );
}

/** The rows show the same: the rows are rebuilt on every change of the document. */
export function sameRows(a: readonly OutlineRow[], b: readonly OutlineRow[]): boolean {
  return a === b || (a.length === b.length && a.every((row, i) => sameRow(row, b[i])));
}
