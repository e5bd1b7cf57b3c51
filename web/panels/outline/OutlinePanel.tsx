import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { KeyboardEvent, MouseEvent } from 'react';
import { keyName } from '../../canvas/keys/keyName';
import { t, useI18n } from '../../i18n';
import { nodeOf } from '../../model';
import type { DocActions } from '../../model';
import type { MapDocument } from '../../model/types';
import { indentMove, outdentMove, rowClick, type DropPlan, type TopicMove } from './outlineMoves';
import { flattenOutline, rowAfterSubtree, type OutlineRows } from './outlineRows';
import { blockMarks, outlineBlocks } from './outlineBlocks';
import { blockKeyAt } from './blockReach';
import { MemoOutlineBlockView } from './OutlineBlockView';
import type { RenameFieldHandlers } from './OutlineRenameField';
import { FLOATING_DROP_ID, useOutlineDrag } from './useOutlineDrag';
import { useBuiltBlocks } from './useBuiltBlocks';
import './OutlinePanel.css';

export type OutlineActions = Pick<
  DocActions,
  | 'rename'
  | 'addSibling'
  | 'endEdit'
  | 'moveNode'
  | 'moveMany'
  | 'toggleCollapse'
  | 'select'
  | 'selectMany'
  | 'remove'
  | 'detachManyToFloatingRoot'
>;

export interface OutlinePanelProps {
  doc: MapDocument;
  selectedIds: ReadonlySet<string>;
  /** The primary selection, or null. */
  selectedId: string | null;
  actions: OutlineActions;
  /** A plain click or an arrow-key move: the root selects the topic and centres the canvas on it. */
  onSelect: (id: string) => void;
}

interface RenameState {
  id: string;
  /** A new field for every start of renaming. */
  session: number;
}

interface Latest extends OutlinePanelProps {
  outline: OutlineRows;
}

const LIST_KEYS = new Set([
  'F2',
  'Enter',
  'Tab',
  'Delete',
  'Backspace',
  'ArrowDown',
  'ArrowUp',
  'ArrowRight',
  'ArrowLeft',
]);

function isTextTarget(target: EventTarget): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === 'INPUT' || target.tagName === 'TEXTAREA';
}

function rowElement(list: HTMLElement, id: string): HTMLElement | null {
  if (typeof CSS !== 'undefined' && typeof CSS.escape === 'function') {
    return list.querySelector<HTMLElement>(`[data-row-id="${CSS.escape(id)}"]`);
  }
  for (const el of list.querySelectorAll<HTMLElement>('[data-row-id]'))
    if (el.dataset.rowId === id) return el;
  return null;
}

function storedText(doc: MapDocument, id: string): string {
  const text = nodeOf(doc, id)?.text;
  return typeof text === 'string' ? text : '';
}

export function OutlinePanel(props: OutlinePanelProps) {
  const { doc, selectedIds, selectedId } = props;
  useI18n(); // redraws on a language switch
  const emptyLabel = t('common.emptyNode');
  const outline = useMemo(() => flattenOutline(doc, emptyLabel), [doc, emptyLabel]);
  const blocks = useMemo(() => outlineBlocks(outline.rows), [outline]);
  const topicCount = useMemo(() => Object.keys(doc.nodes).length, [doc]);

  const latest = useRef<Latest>({ ...props, outline });
  useLayoutEffect(() => {
    latest.current = { ...props, outline };
  });

  const listRef = useRef<HTMLDivElement>(null);
  const anchor = useRef<string | null>(null);
  const pendingFocus = useRef<string | null>(null);
  const [, setFocusRequest] = useState(0);
  const [rename, setRename] = useState<RenameState | null>(null);
  const renameSession = useRef(0);
  // While the renamed row moves (Tab, Shift+Tab) its field may lose the focus; it gets it back.
  const heldField = useRef<{ start: number | null; end: number | null } | null>(null);

  const focusRow = useCallback((id: string) => {
    pendingFocus.current = id;
    setFocusRequest((n) => n + 1);
  }, []);

  const startRename = useCallback((id: string) => {
    renameSession.current += 1;
    setRename({ id, session: renameSession.current });
  }, []);

  const moveTopic = useCallback((id: string, move: TopicMove | null) => {
    if (!move) return;
    const { actions } = latest.current;
    actions.moveNode(id, move.parentId, move.index);
    if (move.expand) actions.toggleCollapse(move.expand);
  }, []);

  const indentOrOutdent = useCallback(
    (id: string, outdent: boolean) => {
      const { doc: current } = latest.current;
      moveTopic(id, outdent ? outdentMove(current, id) : indentMove(current, id));
    },
    [moveTopic],
  );

  const writeIfChanged = useCallback((id: string, text: string) => {
    const { doc: current, actions } = latest.current;
    if (nodeOf(current, id) && storedText(current, id) !== text) actions.rename(id, text);
  }, []);

  const addSiblingAndRename = useCallback(
    (id: string) => {
      const { actions } = latest.current;
      const newId = actions.addSibling(id);
      // The store starts the canvas's in-place editing of the new topic; the outline renames it instead.
      actions.endEdit();
      startRename(newId);
    },
    [startRename],
  );

  const fieldHandlers = useMemo<RenameFieldHandlers>(
    () => ({
      commit: (id, text) => {
        writeIfChanged(id, text);
        setRename((r) => (r?.id === id ? null : r));
      },
      enter: (id, text) => {
        writeIfChanged(id, text);
        addSiblingAndRename(id);
      },
      escape: (id) => {
        setRename(null);
        focusRow(id);
      },
      tab: (id, text, outdent, field) => {
        writeIfChanged(id, text);
        heldField.current = { start: field.selectionStart, end: field.selectionEnd };
        indentOrOutdent(id, outdent);
        setFocusRequest((n) => n + 1);
      },
      holdingFocus: () => heldField.current !== null,
    }),
    [writeIfChanged, addSiblingAndRename, focusRow, indentOrOutdent],
  );

  // After every drawing: the row asked for takes the focus, and a moved rename field gets it back.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const held = heldField.current;
    if (held) {
      const field = list.querySelector<HTMLInputElement>('.qv-outline__edit');
      if (field && document.activeElement !== field) {
        field.focus();
        field.setSelectionRange(held.start, held.end);
      }
      // A late blur of the move still finds the hold until the next frame.
      requestAnimationFrame(() => {
        if (heldField.current === held) heldField.current = null;
      });
    }
    const id = pendingFocus.current;
    if (id !== null) {
      pendingFocus.current = null;
      rowElement(list, id)?.focus();
    }
  });

  const applyDrop = useCallback((plan: DropPlan) => {
    const { actions } = latest.current;
    if (plan.kind === 'detach') {
      actions.detachManyToFloatingRoot(plan.ids);
      return;
    }
    actions.moveMany(plan.ids, plan.parentId, plan.index);
    if (plan.expand) actions.toggleCollapse(plan.expand);
  }, []);
  const dragSource = useCallback(() => latest.current, []);
  const { drag, handlers: dragHandlers } = useOutlineDrag(dragSource, listRef, applyDrop);

  // A rename target whose row went away (undo, delete elsewhere) ends renaming.
  if (rename && !outline.indexOf.has(rename.id)) setRename(null);

  const rowIdOf = (e: MouseEvent<HTMLElement>): string | null => {
    const target = e.target instanceof Element ? e.target : null;
    const row = target?.closest<HTMLElement>('.qv-outline__row');
    return row && e.currentTarget.contains(row) ? (row.dataset.rowId ?? null) : null;
  };

  const onListClick = (e: MouseEvent<HTMLElement>) => {
    const id = rowIdOf(e);
    if (id === null) return;
    const { actions, outline: rows, onSelect } = latest.current;
    if (e.target instanceof Element && e.target.closest('.qv-outline__chevron')) {
      actions.toggleCollapse(id);
      return;
    }
    const click = rowClick(rows.rows, rows.indexOf, anchor.current, id, {
      shift: e.shiftKey,
      ctrl: e.ctrlKey || e.metaKey,
    });
    if (click.kind === 'range') {
      actions.selectMany(click.ids);
    } else if (click.kind === 'toggle') {
      actions.select(id, true);
      anchor.current = id;
    } else {
      onSelect(id);
      anchor.current = id;
    }
  };

  const onListDoubleClick = (e: MouseEvent<HTMLElement>) => {
    const id = rowIdOf(e);
    if (id === null || (e.target instanceof Element && e.target.closest('.qv-outline__chevron'))) return;
    startRename(id);
  };

  const selectRow = (id: string | undefined) => {
    if (id === undefined) return;
    latest.current.onSelect(id);
    anchor.current = id;
    focusRow(id);
  };

  const onListKeyDown = (e: KeyboardEvent<HTMLElement>) => {
    const key = keyName(e);
    if (rename || isTextTarget(e.target) || !LIST_KEYS.has(key)) return;
    const { doc: current, selectedId: id, outline: rows, actions, onSelect } = latest.current;
    if (id === null || !rows.indexOf.has(id)) return;
    e.preventDefault();
    e.stopPropagation();
    const index = rows.indexOf.get(id) as number;
    const row = rows.rows[index];
    switch (key) {
      case 'F2':
        startRename(id);
        break;
      case 'Enter':
        addSiblingAndRename(id);
        break;
      case 'Tab':
        indentOrOutdent(id, e.shiftKey);
        focusRow(id);
        break;
      case 'Delete':
      case 'Backspace': {
        if (id === current.rootId) break;
        const next = rowAfterSubtree(rows.rows, index);
        actions.selectMany([id]);
        actions.remove(id);
        if (next !== null) {
          onSelect(next);
          focusRow(next);
        }
        break;
      }
      case 'ArrowDown':
        selectRow(rows.rows[index + 1]?.id);
        break;
      case 'ArrowUp':
        selectRow(index > 0 ? rows.rows[index - 1].id : undefined);
        break;
      case 'ArrowRight': {
        if (!row.hasChildren) break;
        if (row.collapsed) {
          actions.toggleCollapse(id);
          break;
        }
        const child = rows.rows[index + 1];
        if (child && child.depth === row.depth + 1) selectRow(child.id);
        break;
      }
      case 'ArrowLeft': {
        if (row.hasChildren && !row.collapsed) {
          actions.toggleCollapse(id);
          break;
        }
        const parentId = nodeOf(current, id)?.parentId;
        if (typeof parentId === 'string' && rows.indexOf.has(parentId)) selectRow(parentId);
        break;
      }
    }
  };

  const dragged = useMemo(() => new Set(drag?.ids ?? []), [drag?.ids]);
  const dropTarget = drag?.target ?? null;

  // The rows asked for are drawn whether or not the list's view is near them; a row given the focus is the
  // selection's or the renamed one.
  const asked = new Set<string>();
  for (const id of [selectedId, rename?.id, dropTarget?.kind === 'row' ? dropTarget.id : null]) {
    const index = id == null ? undefined : outline.indexOf.get(id);
    const key = index === undefined ? undefined : blockKeyAt(blocks, index);
    if (key !== undefined) asked.add(key);
  }
  const isBuilt = useBuiltBlocks(listRef, blocks, doc.id, asked);
  const expandLabel = t('outline.expand');
  const collapseLabel = t('outline.collapse');

  const marking = {
    isActive: (id: string) => selectedIds.has(id) || id === selectedId,
    isDragging: (id: string) => drag !== null && dragged.has(id),
    drop: dropTarget?.kind === 'row' ? { id: dropTarget.id, zone: dropTarget.zone } : null,
    renaming: rename?.id ?? null,
  };
  const blockViews = blocks.map((block) => {
    const marks = blockMarks(block, marking);
    return (
      <MemoOutlineBlockView
        key={block.key}
        rows={block.rows}
        built={isBuilt(block.key)}
        marks={marks}
        renameSession={rename?.session ?? 0}
        renamedText={marks.renaming === null ? '' : storedText(doc, marks.renaming)}
        fieldHandlers={fieldHandlers}
        expandLabel={expandLabel}
        collapseLabel={collapseLabel}
      />
    );
  });

  return (
    <aside className="qv-outline">
      <div className="qv-outline__header">
        <span>{t('outline.title')}</span>
        <span className="qv-outline__count">{topicCount}</span>
      </div>
      <div
        ref={listRef}
        className="qv-outline__list"
        role="tree"
        aria-label={t('outline.title')}
        onClick={onListClick}
        onDoubleClick={onListDoubleClick}
        onKeyDown={onListKeyDown}
        {...dragHandlers}
      >
        {blockViews}
        {drag && (
          <div
            className={
              dropTarget?.kind === 'floating'
                ? 'qv-outline__drop-floating is-over'
                : 'qv-outline__drop-floating'
            }
            data-row-id={FLOATING_DROP_ID}
          >
            <span className="qv-outline__drop-floating-plus">+</span>
            <span>{t('outline.dropFloating')}</span>
          </div>
        )}
      </div>
    </aside>
  );
}
