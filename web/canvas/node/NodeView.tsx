import { memo, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type {
  CSSProperties,
  KeyboardEvent as ReactKeyboardEvent,
  MouseEvent,
  PointerEvent as ReactPointerEvent,
} from 'react';
import { useI18n } from '../../i18n';
import { resolveNodeColor, type Palette } from '../../layout';
import type { MapNode } from '../../model/types';
import { useEditor } from '../editor/EditorContext';
import { htmlToInline, inlineToHtml, wrapSelection } from '../markup';
import { CheckIcon, NoteIcon, PlusIcon } from './NodeIcons';
import {
  displayedImageWidth,
  fieldContent,
  nodeClassName,
  nodeColors,
  resizedImageWidth,
  type FieldContent,
  type NodeState,
} from './nodeAppearance';

export interface NodeViewProps extends NodeState {
  node: MapNode;
  enterDelayMs?: number;
  x: number;
  y: number;
  palette: Palette;
  onMeasured: (id: string, width: number, height: number, force?: boolean) => void;
  onPointerDownNode: (id: string, event: PointerEvent) => void;
  onAddChild?: (id: string) => void;
  onOpenNote?: (id: string) => void;
  onToggleCollapse?: (id: string) => void;
  onRequestLink?: (id: string) => void;
}

const PRIMARY_BUTTON = 0;

function isComposing(e: ReactKeyboardEvent): boolean {
  return e.nativeEvent.isComposing || e.keyCode === 229;
}

/** Links in topics are shown, never followed. */
function preventLinkActivation(e: MouseEvent) {
  if (e.target instanceof Element && e.target.closest('a')) e.preventDefault();
}

/** Buttons inside the box act on their own; their presses and clicks never reach the box. */
function stopPress(e: ReactPointerEvent | MouseEvent) {
  e.stopPropagation();
}

function selectAllIn(field: HTMLElement) {
  const selection = window.getSelection();
  if (!selection) return;
  const range = document.createRange();
  range.selectNodeContents(field);
  selection.removeAllRanges();
  selection.addRange(range);
}

export function NodeView(props: NodeViewProps) {
  const { node, isRoot, isEditing, palette } = props;
  const id = node.id;
  const { t, locale } = useI18n();
  const { store } = useEditor();
  const boxRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLDivElement>(null);
  const written = useRef<FieldContent | null>(null);
  const editSession = useRef(false);
  const [resizeWidth, setResizeWidth] = useState<number | null>(null);

  // The box calls the instances it was last drawn with (the memo does not compare these two).
  const onMeasured = useRef(props.onMeasured);
  const onPointerDownNode = useRef(props.onPointerDownNode);
  useLayoutEffect(() => {
    onMeasured.current = props.onMeasured;
    onPointerDownNode.current = props.onPointerDownNode;
  });

  const commitEdit = useCallback(() => {
    const field = fieldRef.current;
    if (!editSession.current || !field) return;
    editSession.current = false;
    // What was typed is rewritten from the stored text once the edit is over.
    written.current = null;
    store.getState().rename(id, htmlToInline(field.innerHTML).trim());
    // Another topic may have taken over the edit meanwhile; only this topic's edit ends here.
    if (store.getState().editingId === id) store.getState().endEdit();
  }, [id, store]);

  // An edit ended by someone else (a press elsewhere, another action) still keeps what was typed.
  useLayoutEffect(() => {
    if (isEditing || !editSession.current) return;
    commitEdit();
    const field = fieldRef.current;
    if (field && document.activeElement === field) field.blur();
  }, [isEditing, commitEdit]);

  // A box that goes away mid-edit (culled, removed with its branch) keeps the text too. The field is
  // still attached when the cleanup is only a re-run (development double effects), so that edit goes on.
  useEffect(
    () => () => {
      if (!fieldRef.current?.isConnected) commitEdit();
    },
    [commitEdit],
  );

  const text = typeof node.text === 'string' ? node.text : '';
  const shown = fieldContent(text, isEditing, isRoot, {
    root: t('node.centerTopic'),
    other: t('common.unnamed'),
  });

  // Written only when kind or text differ, so redraws during an edit leave the caret alone.
  useLayoutEffect(() => {
    const field = fieldRef.current;
    if (!field) return;
    const last = written.current;
    if (last && last.kind === shown.kind && last.content === shown.content) return;
    if (shown.kind === 'markup') field.innerHTML = inlineToHtml(shown.content);
    else field.textContent = shown.content;
    written.current = { kind: shown.kind, content: shown.content };
  }, [shown.kind, shown.content, locale, isEditing]);

  useLayoutEffect(() => {
    const field = fieldRef.current;
    if (!isEditing || !field) return;
    editSession.current = true;
    field.focus({ preventScroll: true });
    selectAllIn(field);
  }, [isEditing]);

  const onFieldKeyDown = (e: ReactKeyboardEvent<HTMLDivElement>) => {
    if (!isEditing) return;
    const key = e.key.toLowerCase();
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && !e.shiftKey && (key === 'b' || key === 'i')) {
      e.preventDefault();
      const marker = key === 'b' ? '**' : '*';
      wrapSelection(marker, marker);
      return; // travels on; the window's key table ignores keys from editable elements
    }
    e.stopPropagation();
    if (ctrl && !e.shiftKey && key === 'k') {
      e.preventDefault();
      props.onRequestLink?.(id);
      return;
    }
    // During composition Enter and Escape confirm or cancel the input method's candidate.
    if (isComposing(e)) return;
    if ((e.key === 'Enter' && !e.shiftKey) || e.key === 'Escape') {
      e.preventDefault();
      e.currentTarget.blur();
    }
  };

  const onBoxPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button !== PRIMARY_BUTTON) return;
    e.stopPropagation();
    if (isEditing) return;
    store.getState().select(id, e.shiftKey || e.metaKey);
    onPointerDownNode.current(id, e.nativeEvent);
  };

  const onBoxDoubleClick = (e: MouseEvent<HTMLDivElement>) => {
    e.stopPropagation();
    preventLinkActivation(e);
    if (!isEditing) store.getState().startEdit(id);
  };

  // Image resizing: pointer travel on the window, stored once on release.
  const startResize = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button !== PRIMARY_BUTTON) return;
    e.stopPropagation();
    e.preventDefault();
    const box = boxRef.current;
    const startX = e.clientX;
    const startWidth = displayedImageWidth(node);
    const scale = box && box.offsetWidth > 0 ? box.getBoundingClientRect().width / box.offsetWidth : 1;
    let width: number | null = null;
    const move = (ev: PointerEvent) => {
      width = resizedImageWidth(startWidth, ev.clientX - startX, scale);
      setResizeWidth(width);
    };
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', cancel);
      window.removeEventListener('blur', cancel);
    };
    const release = () => {
      stop();
      if (width !== null) store.getState().setImageDisplayWidth(id, width);
      setResizeWidth(null);
    };
    const cancel = () => {
      stop();
      setResizeWidth(null);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', cancel);
    window.addEventListener('blur', cancel);
  };

  // Files may carry fields of the wrong type; such a field counts as absent.
  const hasImage = typeof node.image === 'object' && node.image !== null;
  const imageWidth = hasImage ? (resizeWidth ?? displayedImageWidth(node)) : null;

  // Layout sizes (offset sizes), not the scaled on-screen rectangle.
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    const report = () => onMeasured.current(id, box.offsetWidth, box.offsetHeight);
    if (typeof ResizeObserver === 'undefined') {
      report();
      return;
    }
    // The observer's first notice comes after the frame's layout; reading the size here instead would
    // force one layout per box mounted, as the other boxes' effects write their text in between.
    const observer = new ResizeObserver(report);
    observer.observe(box);
    return () => observer.disconnect();
  }, [id, node.text, node.icon, node.image]);

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box || imageWidth === null) return;
    onMeasured.current(id, box.offsetWidth, box.offsetHeight, true);
  }, [id, imageWidth]);

  const color = isRoot ? undefined : resolveNodeColor(node.style, palette);
  const style: CSSProperties = {
    transform: `translate(${props.x}px, ${props.y}px)`,
    ...nodeColors(isRoot, palette.centerFill, color),
  };
  if (imageWidth !== null) style.width = imageWidth + 18;
  if (props.enterDelayMs) style.animationDelay = `${props.enterDelayMs}ms`;

  const hasChildren = Array.isArray(node.children) && node.children.length > 0;
  const toggleCollapse = () => {
    if (props.onToggleCollapse) props.onToggleCollapse(id);
    else store.getState().toggleCollapse(id);
  };

  const inner = (
    <>
      {typeof node.task === 'object' && node.task !== null && (
        <button
          type="button"
          className="qv-node__checkbox"
          aria-label={t('node.task')}
          aria-pressed={node.task.done}
          onPointerDown={stopPress}
          onDoubleClick={stopPress}
          onClick={(e) => {
            e.stopPropagation();
            store.getState().toggleTask(id);
          }}
        >
          {node.task.done && <CheckIcon />}
        </button>
      )}
      {typeof node.icon === 'string' && node.icon !== '' && (
        <span className="qv-node__icon">{node.icon}</span>
      )}
      <div
        ref={fieldRef}
        className={shown.isPlaceholder ? 'qv-node__text is-placeholder' : 'qv-node__text'}
        contentEditable={isEditing}
        suppressContentEditableWarning
        spellCheck={false}
        onKeyDown={onFieldKeyDown}
        onBlur={commitEdit}
        onAuxClick={preventLinkActivation}
        onDragStart={(e) => e.preventDefault()}
      />
      {typeof node.note === 'string' && node.note !== '' && props.onOpenNote && (
        <button
          type="button"
          className="qv-node__note"
          title={node.note}
          aria-label={t('node.viewNote')}
          onPointerDown={stopPress}
          onDoubleClick={stopPress}
          onClick={(e) => {
            e.stopPropagation();
            props.onOpenNote?.(id);
          }}
        >
          <NoteIcon />
        </button>
      )}
    </>
  );

  return (
    <div
      ref={boxRef}
      className={nodeClassName(node, props, color)}
      data-node-id={id}
      style={style}
      onPointerDown={onBoxPointerDown}
      onDoubleClick={onBoxDoubleClick}
      onClick={preventLinkActivation}
      onAuxClick={preventLinkActivation}
    >
      {imageWidth !== null && node.image ? (
        <>
          <div className="qv-node__image-wrap">
            <img src={node.image.src} alt="" draggable={false} />
            <div className="qv-node__image-resize" onPointerDown={startResize} />
          </div>
          <div className="qv-node__content">{inner}</div>
        </>
      ) : (
        inner
      )}
      {hasChildren && (
        <button
          type="button"
          className="qv-node__collapse"
          aria-label={t(node.collapsed ? 'outline.expand' : 'outline.collapse')}
          onPointerDown={stopPress}
          onDoubleClick={stopPress}
          onClick={(e) => {
            e.stopPropagation();
            toggleCollapse();
          }}
        >
          {node.collapsed ? '+' : '\u2212'}
        </button>
      )}
      {props.onAddChild && !isEditing && (
        <button
          type="button"
          className="qv-node__add"
          title={t('node.addChildTooltip')}
          aria-label={t('node.addChild')}
          onPointerDown={(e) => {
            e.stopPropagation();
            e.preventDefault();
          }}
          onMouseDown={(e) => e.preventDefault()}
          onDoubleClick={stopPress}
          onClick={(e) => {
            e.stopPropagation();
            props.onAddChild?.(id);
          }}
        >
          <PlusIcon />
        </button>
      )}
    </div>
  );
}

const COMPARED: ReadonlyArray<keyof NodeViewProps> = [
  'node',
  'isRoot',
  'isSelected',
  'isEditing',
  'isDragOver',
  'isDragging',
  'isLeaving',
  'isSearchHit',
  'isSearchCurrent',
  'enterDelayMs',
  'x',
  'y',
  'palette',
  'onAddChild',
  'onOpenNote',
  'onToggleCollapse',
  'onRequestLink',
];

/** `onMeasured` and `onPointerDownNode` are left out on purpose; the language is followed through `useI18n`. */
export function sameNodeViewProps(a: NodeViewProps, b: NodeViewProps): boolean {
  return COMPARED.every((key) => Object.is(a[key], b[key]));
}

export const MemoNodeView = memo(NodeView, sameNodeViewProps);
