import './NodeView.css';
import { memo, useLayoutEffect, useRef, useState } from 'react';
import type { CSSProperties, MouseEvent, PointerEvent as ReactPointerEvent, RefObject } from 'react';
import { useI18n } from '../../i18n';
import { resolveNodeColor, type Palette } from '../../layout';
import type { MapNode } from '../../model/types';
import { useEditor } from '../editor/EditorContext';
import { TopicPicture } from '../pictures/TopicPicture';
import { AddChildButton, CollapseButton, NoteButton, TaskBox } from './NodeButtons';
import { displayedImageWidth, nodeClassName, nodeColors, type NodeState } from './nodeAppearance';
import { useBoxMeasuring } from './useBoxMeasuring';
import { useImageResize } from './useImageResize';
import { useTopicTextEditor } from './useTopicTextEditor';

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

/** What the box draws inside itself: everything but its place. */
type ContentProps = Omit<NodeViewProps, 'x' | 'y'>;

const PRIMARY_BUTTON = 0;

/** Links in topics are shown, never followed. */
function preventLinkActivation(e: MouseEvent) {
  if (e.target instanceof Element && e.target.closest('a')) e.preventDefault();
}

/** One topic box at its layout position; the box's content is drawn apart from its place. */
export function NodeView({ x, y, ...content }: NodeViewProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  // A new layout moves most boxes (every measured size feeds it): a move writes the offsets here and
  // leaves the content, with its buttons and text, undrawn. Offsets rather than a transform per box: the
  // boxes then share the canvas's one transform, which a pan or zoom frame can move without redoing the
  // compositing of each box. Written before the frame is painted, so a box never shows at the origin.
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    box.style.left = `${String(x)}px`;
    box.style.top = `${String(y)}px`;
  }, [x, y]);
  return <MemoNodeBox {...content} boxRef={boxRef} />;
}

interface NodeBoxProps extends ContentProps {
  boxRef: RefObject<HTMLDivElement | null>;
}

/** The box itself: it draws the record, selects and starts drags on presses, and edits its text in place. */
function NodeBox(props: NodeBoxProps) {
  const { node, isRoot, isEditing, palette, boxRef } = props;
  const id = node.id;
  const { store, canvas } = useEditor();
  const { t } = useI18n();
  // A box of a map drawn anew appears with the whole map; one that turns up later fades in.
  const [drawnAnew] = useState(() => canvas.state.getState().drawingAnew);
  // The hover controls are made when the box is first pointed at (they show only on hover, a selection or
  // a collapse): a map opens with hundreds of boxes and two buttons in each would double what it builds.
  const [pointedAt, setPointedAt] = useState(false);

  // The box calls the instances it was last drawn with (the memo does not compare these two).
  const onMeasured = useRef(props.onMeasured);
  const onPointerDownNode = useRef(props.onPointerDownNode);
  useLayoutEffect(() => {
    onMeasured.current = props.onMeasured;
    onPointerDownNode.current = props.onPointerDownNode;
  });

  const { fieldRef, isPlaceholder, onKeyDown, onPaste, onBlur } = useTopicTextEditor(
    node,
    isRoot,
    isEditing,
    props.onRequestLink,
  );
  const { resizeWidth, startResize } = useImageResize(node, boxRef);
  // Files may carry fields of the wrong type; such a field counts as absent.
  const hasImage = typeof node.image === 'object' && node.image !== null;
  const imageWidth = hasImage ? (resizeWidth ?? displayedImageWidth(node)) : null;
  useBoxMeasuring(node, boxRef, imageWidth, onMeasured, canvas.observeSize);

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

  const color = isRoot ? undefined : resolveNodeColor(node.style, palette);
  const style: CSSProperties = { ...nodeColors(isRoot, palette.centerFill, color) };
  if (imageWidth !== null) style.width = imageWidth + 18;
  if (props.enterDelayMs) style.animationDelay = `${props.enterDelayMs}ms`;
  const className = nodeClassName(node, props, color);

  const hasChildren = Array.isArray(node.children) && node.children.length > 0;
  const toggleCollapse = () => {
    if (props.onToggleCollapse) props.onToggleCollapse(id);
    else store.getState().toggleCollapse(id);
  };

  const inner = (
    <>
      {typeof node.task === 'object' && node.task !== null && (
        <TaskBox t={t} done={node.task.done} onToggle={() => store.getState().toggleTask(id)} />
      )}
      {typeof node.icon === 'string' && node.icon !== '' && (
        <span className="qv-node__icon">{node.icon}</span>
      )}
      <div
        ref={fieldRef}
        className={isPlaceholder ? 'qv-node__text is-placeholder' : 'qv-node__text'}
        // Only the edited field carries these: a map opens with hundreds of fields, none of them edited.
        contentEditable={isEditing ? true : undefined}
        suppressContentEditableWarning
        spellCheck={isEditing ? false : undefined}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
        onBlur={onBlur}
        onAuxClick={preventLinkActivation}
        onDragStart={(e) => e.preventDefault()}
      />
      {typeof node.note === 'string' && node.note !== '' && props.onOpenNote && (
        <NoteButton t={t} note={node.note} onOpen={() => props.onOpenNote?.(id)} />
      )}
    </>
  );

  return (
    <div
      ref={boxRef}
      className={drawnAnew ? `${className} is-drawn-anew` : className}
      data-node-id={id}
      style={style}
      onPointerDown={onBoxPointerDown}
      onPointerEnter={pointedAt ? undefined : () => setPointedAt(true)}
      onDoubleClick={onBoxDoubleClick}
      onClick={preventLinkActivation}
      onAuxClick={preventLinkActivation}
    >
      {imageWidth !== null && node.image ? (
        <>
          <div className="qv-node__image-wrap">
            <TopicPicture image={node.image} shownWidth={imageWidth} />
            <div className="qv-node__image-resize" onPointerDown={startResize} />
          </div>
          <div className="qv-node__content">{inner}</div>
        </>
      ) : (
        inner
      )}
      {hasChildren && (pointedAt || node.collapsed === true) && (
        <CollapseButton t={t} node={node} onToggle={toggleCollapse} />
      )}
      {props.onAddChild && !isEditing && (pointedAt || props.isSelected) && (
        <AddChildButton t={t} onAdd={() => props.onAddChild?.(id)} />
      )}
    </div>
  );
}

const CONTENT: ReadonlyArray<keyof ContentProps> = [
  'node',
  'isRoot',
  'isSelected',
  'isEditing',
  'isDragOver',
  'isDragging',
  'isSearchHit',
  'isSearchCurrent',
  'enterDelayMs',
  'palette',
  'onAddChild',
  'onOpenNote',
  'onToggleCollapse',
  'onRequestLink',
];

/** `onMeasured` and `onPointerDownNode` are left out on purpose; the language is followed through `useI18n`. */
function sameContent(a: ContentProps, b: ContentProps): boolean {
  return CONTENT.every((key) => Object.is(a[key], b[key]));
}

const MemoNodeBox = memo(NodeBox, (a, b) => a.boxRef === b.boxRef && sameContent(a, b));

export function sameNodeViewProps(a: NodeViewProps, b: NodeViewProps): boolean {
  return a.x === b.x && a.y === b.y && sameContent(a, b);
}

export const MemoNodeView = memo(NodeView, sameNodeViewProps);
