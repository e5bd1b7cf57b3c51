import { useEffect, useRef, useState } from 'react';
import type { KeyboardEvent } from 'react';
import { FloatingDialog } from '../../canvas/dialog/FloatingDialog';
import { isFocusTab } from '../../canvas/dialog/useDialogFocus';
import { droppedComposition } from '../../canvas/editor/shownComposition';
import { keepTypedInput } from '../../canvas/editor/typedInput';
import type { Viewport } from '../../canvas/viewport/viewport';
import { useI18n } from '../../i18n';
import type { LayoutResult } from '../../layout';
import { nodeOf } from '../../model';
import type { DocActions } from '../../model';
import type { MapDocument } from '../../model/types';
import { isComposingKey } from '../shared/composition';
import { useFieldDraft } from '../shared/useFieldDraft';
import { plainTextOf } from '../../canvas/topics/plainText';
import { NOTE_POPOVER_WIDTH, notePopoverPosition, type Position } from '../shared/placement';
import { NOTE_TARGET_LENGTH, firstCodePoints, noteToSave } from './noteEdit';
import './NotePopover.css';

export interface NotePopoverProps {
  open: boolean;
  nodeId: string | null;
  doc: MapDocument;
  layout: Pick<LayoutResult, 'positions' | 'measurements'>;
  viewport: Viewport;
  /** The canvas viewport element, whose top-left corner the placement counts from. */
  containerEl: HTMLElement | null;
  actions: Pick<DocActions, 'setNote'>;
  onClose: () => void;
}

export function NotePopover(props: NotePopoverProps) {
  const { open, nodeId, doc, containerEl } = props;
  if (!open || nodeId === null || !containerEl || !nodeOf(doc, nodeId)) return null;
  // Another topic gets a new editor; the one going away saves what was typed first.
  return <NoteEditor key={nodeId} {...props} nodeId={nodeId} containerEl={containerEl} />;
}

interface NoteEditorProps extends NotePopoverProps {
  nodeId: string;
  containerEl: HTMLElement;
}

function samePosition(a: Position | null, b: Position | null): boolean {
  return a === b || (a !== null && b !== null && a.left === b.left && a.top === b.top);
}

function NoteEditor({ nodeId, doc, layout, viewport, containerEl, actions, onClose }: NoteEditorProps) {
  const { t } = useI18n();
  const node = nodeOf(doc, nodeId);
  // Until something is typed the area shows the note as stored now, and saving writes nothing.
  const text = useFieldDraft(typeof node?.note === 'string' ? node.note : '');
  const popover = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLTextAreaElement>(null);
  // Latest values for the listeners and the save on going away.
  const latest = useRef({ typed: text.typed, doc, actions, onClose, finished: false });
  useEffect(() => {
    latest.current = { ...latest.current, typed: text.typed, doc, actions, onClose };
  });

  const pos = layout.positions.get(nodeId);
  const size = layout.measurements.get(nodeId);
  const placed =
    pos && size
      ? notePopoverPosition(
          { x: pos.x, y: pos.y, w: size.width, h: size.height },
          viewport,
          containerEl.clientWidth,
          containerEl.clientHeight,
        )
      : null;
  // A topic without a place in the layout (hidden by a collapse) keeps the popover where it was.
  const [last, setLast] = useState<Position | null>(placed);
  if (placed && !samePosition(placed, last)) setLast(placed);
  const position = placed ?? last;

  const finishRef = useRef<(write: boolean) => void>(() => {});
  useEffect(() => {
    const save = () => {
      const { doc: current, actions: act } = latest.current;
      const dropped = area.current ? droppedComposition(area.current) : null;
      const typed = dropped ?? latest.current.typed;
      if (typed === null) return;
      const stored = nodeOf(current, nodeId)?.note;
      const change = noteToSave(typed, typeof stored === 'string' ? stored : undefined);
      if (change) act.setNote(nodeId, change.note);
    };
    const finish = (write: boolean) => {
      if (latest.current.finished) return;
      latest.current.finished = true;
      if (write) save();
      latest.current.onClose();
    };
    finishRef.current = finish;
    // A press anywhere else saves, before the canvas or a topic's note button sees it.
    const onPointerDown = (e: PointerEvent) => {
      if (e.target instanceof Node && popover.current?.contains(e.target)) return;
      finish(true);
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    const forget = keepTypedInput(save);
    return () => {
      forget();
      window.removeEventListener('pointerdown', onPointerDown, true);
      // Going away for another topic, or closed from outside: what was typed is kept.
      if (!latest.current.finished) save();
    };
  }, [nodeId]);

  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    // Every key stays here, none reaching the window's key map, but for Tab, which the dialog sends round.
    if (isFocusTab(e)) return;
    e.stopPropagation();
    if (isComposingKey(e)) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      finishRef.current(false);
    } else if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      finishRef.current(true);
    }
  };

  if (!position || !node) return null;
  const plain = plainTextOf(node);
  const target = plain === '' ? t('common.unnamed') : plain;
  const box = containerEl.getBoundingClientRect();

  return (
    <FloatingDialog
      boxRef={popover}
      className="qv-note-popover"
      label={t('note.ariaLabel')}
      style={{
        position: 'fixed',
        left: box.left + position.left,
        top: box.top + position.top,
        width: NOTE_POPOVER_WIDTH,
      }}
      onEscape={() => finishRef.current(false)}
    >
      <div className="qv-note-popover__header">
        <span className="qv-note-popover__title">{t('note.title')}</span>
        <span className="qv-note-popover__target" title={target}>
          {firstCodePoints(target, NOTE_TARGET_LENGTH)}
        </span>
      </div>
      <textarea
        ref={area}
        className="qv-note-popover__textarea qv-text-field"
        rows={6}
        placeholder={t('note.placeholder')}
        value={text.value}
        onChange={(e) => text.type(e.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="qv-note-popover__footer">
        <span className="qv-note-popover__hint">{t('note.footerHint')}</span>
        <button type="button" className="qv-btn-ghost" onClick={() => finishRef.current(true)}>
          {t('common.done')}
        </button>
      </div>
    </FloatingDialog>
  );
}
