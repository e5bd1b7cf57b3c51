import { memo } from 'react';
import type { ReactElement } from 'react';
import type { DropZone } from './outlineMoves';

/** The list's own 6 px padding plus this makes 8 + 14 px per level from its left edge. */
const ROW_INDENT_BASE = 2;
const ROW_INDENT_STEP = 14;

export interface OutlineRowViewProps {
  id: string;
  depth: number;
  text: string;
  collapsed: boolean;
  hasChildren: boolean;
  icon?: string;
  done: boolean;
  isMainRoot: boolean;
  active: boolean;
  dragging: boolean;
  dropZone: DropZone | null;
  /** The rename field while this row is being renamed. */
  editField: ReactElement | null;
  expandLabel: string;
  collapseLabel: string;
}

function rowClass(p: OutlineRowViewProps): string {
  let name = 'qv-outline__row';
  if (p.active) name += ' is-active';
  if (p.depth === 0) name += ' is-root';
  if (p.editField) name += ' is-editing';
  if (p.dragging) name += ' is-dragging';
  if (p.dropZone) name += ` dz-${p.dropZone}`;
  return name;
}

/** One row; the list handles its events, so a row only draws. */
function OutlineRowView(p: OutlineRowViewProps) {
  return (
    <div
      className={rowClass(p)}
      data-row-id={p.id}
      role="treeitem"
      aria-selected={p.active}
      aria-expanded={p.hasChildren ? !p.collapsed : undefined}
      title={p.text}
      tabIndex={p.active ? 0 : -1}
      draggable={!p.isMainRoot && !p.editField}
      style={{ paddingLeft: ROW_INDENT_BASE + ROW_INDENT_STEP * p.depth }}
    >
      {p.hasChildren ? (
        <span
          className="qv-outline__chevron"
          role="button"
          aria-label={p.collapsed ? p.expandLabel : p.collapseLabel}
        >
          {p.collapsed ? '▸' : '▾'}
        </span>
      ) : (
        <span className="qv-outline__dot">·</span>
      )}
      {p.icon && <span className="qv-outline__icon">{p.icon}</span>}
      {p.editField ?? (
        <span className={p.done ? 'qv-outline__text is-done' : 'qv-outline__text'}>{p.text}</span>
      )}
    </div>
  );
}

export const MemoOutlineRowView = memo(OutlineRowView);
