// The buttons inside a topic box: the task box, the note button, the collapse control and the add button.
import type { MouseEvent, PointerEvent as ReactPointerEvent, ReactNode } from 'react';
import { useI18n } from '../../i18n';
import type { MapNode } from '../../model/types';
import { CheckIcon, NoteIcon } from './NodeIcons';

interface BoxButtonProps {
  className: string;
  label: string;
  title?: string;
  pressed?: boolean;
  /** The press takes neither the focus nor a text selection (the add button, next to an edited text). */
  keepFocus?: boolean;
  onAct(): void;
  children?: ReactNode;
}

/** A button inside the box acts on its own: its presses and clicks never reach the box. */
function BoxButton({ className, label, title, pressed, keepFocus, onAct, children }: BoxButtonProps) {
  const stop = (e: ReactPointerEvent | MouseEvent) => {
    e.stopPropagation();
    if (keepFocus) e.preventDefault();
  };
  return (
    <button
      type="button"
      className={className}
      title={title}
      aria-label={label}
      aria-pressed={pressed}
      onPointerDown={stop}
      onMouseDown={keepFocus ? (e) => e.preventDefault() : undefined}
      onDoubleClick={(e) => e.stopPropagation()}
      onClick={(e) => {
        e.stopPropagation();
        onAct();
      }}
    >
      {children}
    </button>
  );
}

export function TaskBox({ done, onToggle }: { done: boolean; onToggle(): void }) {
  const { t } = useI18n();
  return (
    <BoxButton className="qv-node__checkbox" label={t('node.task')} pressed={done} onAct={onToggle}>
      {done && <CheckIcon />}
    </BoxButton>
  );
}

export function NoteButton({ note, onOpen }: { note: string; onOpen(): void }) {
  const { t } = useI18n();
  return (
    <BoxButton className="qv-node__note" label={t('node.viewNote')} title={note} onAct={onOpen}>
      <NoteIcon />
    </BoxButton>
  );
}

export function CollapseButton({ node, onToggle }: { node: MapNode; onToggle(): void }) {
  const { t } = useI18n();
  return (
    <BoxButton
      className="qv-node__collapse"
      label={t(node.collapsed ? 'outline.expand' : 'outline.collapse')}
      onAct={onToggle}
    >
      {node.collapsed ? '+' : '\u2212'}
    </BoxButton>
  );
}

export function AddChildButton({ onAdd }: { onAdd(): void }) {
  const { t } = useI18n();
  return (
    <BoxButton
      className="qv-node__add"
      label={t('node.addChild')}
      title={t('node.addChildTooltip')}
      keepFocus
      onAct={onAdd}
    />
  );
}
