import { useEffect, useRef } from 'react';
import type { KeyboardEvent, SyntheticEvent } from 'react';
import { shownContent } from '../../canvas/editor/shownComposition';
import { keyName } from '../../canvas/keys/keyName';
import { isComposingKey } from '../shared/composition';
import { useFieldDraft } from '../shared/useFieldDraft';

export interface RenameFieldHandlers {
  /** The field lost the focus for good: write and end renaming. */
  commit: (id: string, text: string) => void;
  enter: (id: string, text: string) => void;
  escape: (id: string) => void;
  tab: (id: string, text: string, outdent: boolean, field: HTMLInputElement) => void;
  /** True while the field's row is being moved, whose blur is not a real one. */
  holdingFocus: () => boolean;
}

interface OutlineRenameFieldProps {
  id: string;
  /** The topic's text as stored now, shown until something is typed. */
  storedText: string;
  handlers: RenameFieldHandlers;
}

const stop = (e: SyntheticEvent) => e.stopPropagation();

/** The rename field keeps every key to itself; only Enter, Escape and Tab mean something here. */
export function OutlineRenameField({ id, storedText, handlers }: OutlineRenameFieldProps) {
  const draft = useFieldDraft(storedText);
  const text = draft.value;
  const ref = useRef<HTMLInputElement>(null);
  // Set once Enter or Escape has ended renaming, so the blur of going away writes nothing more.
  const closed = useRef(false);

  useEffect(() => {
    const field = ref.current;
    // A field drawn anew under a row moved to another block already has the focus and its caret back.
    if (!field || document.activeElement === field) return;
    field.focus();
    field.select();
  }, []);

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    if (isComposingKey(e)) return;
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      closed.current = true;
      handlers.enter(id, text);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      closed.current = true;
      handlers.escape(id);
    } else if (keyName(e) === 'Tab') {
      e.preventDefault();
      handlers.tab(id, text, e.shiftKey, e.currentTarget);
    }
  };

  return (
    <input
      ref={ref}
      className="qv-outline__edit"
      value={text}
      spellCheck={false}
      onChange={(e) => draft.type(e.target.value)}
      onKeyDown={onKeyDown}
      onBlur={(e) => {
        if (closed.current) return;
        if (handlers.holdingFocus()) {
          // The row was moved under the field: take the focus back unless the user gave it elsewhere.
          requestAnimationFrame(() => {
            const active = document.activeElement;
            if (ref.current && (active === null || active === document.body)) ref.current.focus();
          });
          return;
        }
        closed.current = true;
        handlers.commit(id, shownContent(e.currentTarget));
      }}
      onClick={stop}
      onDoubleClick={stop}
      onPointerDown={stop}
      onMouseDown={stop}
      onDragStart={(e) => {
        e.preventDefault();
        e.stopPropagation();
      }}
    />
  );
}
