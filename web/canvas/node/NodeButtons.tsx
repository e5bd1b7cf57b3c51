// The buttons inside a topic box: the task box, the note button, the collapse control and the add button.
// Each takes the box's `t`, so a box follows the language with one subscription rather than one per button.
import type { MouseEvent, PointerEvent as ReactPointerEvent, ReactNode } from 'react';
import type { I18n } from '../../i18n';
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

type Translate = I18n['t'];

export function TaskBox({ t, done, onToggle }: { t: Translate; done: boolean; onToggle(): void }) {
  return (
    <BoxButton className="qv-node__checkbox" label={t('node.task')} pressed={done} onAct={onToggle}>
      {done && <CheckIcon />}
    </BoxButton>
  );
}

export function NoteButton({ t, note, onOpen }: { t: Translate; note: string; onOpen(): void }) {
  return (
    <BoxButton className="qv-node__note" label={t('node.viewNote')} title={note} onAct={onOpen}>
      <NoteIcon />
    </BoxButton>
  );
}

export function CollapseButton({ t, node, onToggle }: { t: Translate; node: MapNode; onToggle(): void }) {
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

export function AddChildButton({ t, onAdd }: { t: Translate; onAdd(): void }) {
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
