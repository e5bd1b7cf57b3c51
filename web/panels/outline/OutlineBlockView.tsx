import { memo } from 'react';
import { OUTLINE_ROW_HEIGHT, sameMarks, sameRows, type BlockMarks } from './outlineBlocks';
import type { OutlineRow } from './outlineRows';
import { MemoOutlineRowView } from './OutlineRowView';
import { OutlineRenameField, type RenameFieldHandlers } from './OutlineRenameField';

export interface OutlineBlockViewProps {
  rows: readonly OutlineRow[];
  /** Unbuilt, the block is an empty stand-in as tall as its rows. */
  built: boolean;
  marks: BlockMarks;
  /** A new rename field for every start of renaming. */
  renameSession: number;
  /** The renamed topic's text as stored now; empty when no row of the block is renamed. */
  renamedText: string;
  fieldHandlers: RenameFieldHandlers;
  expandLabel: string;
  collapseLabel: string;
}

/**
 * A run of rows. Off screen the engine skips it and takes it to be as tall as its rows; that height is
 * given afresh with each drawing, as a size remembered from an earlier one would miss a row added since.
 */
function OutlineBlockView(p: OutlineBlockViewProps) {
  const { marks } = p;
  if (!p.built) {
    return (
      <div className="qv-outline__block" role="none" style={{ height: p.rows.length * OUTLINE_ROW_HEIGHT }} />
    );
  }
  return (
    <div
      className="qv-outline__block"
      role="none"
      style={{ containIntrinsicBlockSize: p.rows.length * OUTLINE_ROW_HEIGHT }}
    >
      {p.rows.map((row) => (
        <MemoOutlineRowView
          key={row.id}
          id={row.id}
          depth={row.depth}
          text={row.text}
          collapsed={row.collapsed}
          hasChildren={row.hasChildren}
          icon={row.icon}
          done={row.done}
          isMainRoot={row.isRoot}
          active={marks.active.includes(row.id)}
          dragging={marks.dragging.includes(row.id)}
          dropZone={marks.drop?.id === row.id ? marks.drop.zone : null}
          editField={
            marks.renaming === row.id ? (
              <OutlineRenameField
                key={p.renameSession}
                id={row.id}
                storedText={p.renamedText}
                handlers={p.fieldHandlers}
              />
            ) : null
          }
          expandLabel={p.expandLabel}
          collapseLabel={p.collapseLabel}
        />
      ))}
    </div>
  );
}

function sameBlock(a: OutlineBlockViewProps, b: OutlineBlockViewProps): boolean {
  if (a.built !== b.built) return false;
  if (!a.built) return a.rows.length === b.rows.length;
  return (
    sameRows(a.rows, b.rows) &&
    sameMarks(a.marks, b.marks) &&
    (a.marks.renaming === null || (a.renameSession === b.renameSession && a.renamedText === b.renamedText)) &&
    a.fieldHandlers === b.fieldHandlers &&
    a.expandLabel === b.expandLabel &&
    a.collapseLabel === b.collapseLabel
  );
}

export const MemoOutlineBlockView = memo(OutlineBlockView, sameBlock);
