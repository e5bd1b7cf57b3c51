import type { CSSProperties, ReactNode, RefObject, SyntheticEvent } from 'react';
import { useDialogFocus } from './useDialogFocus';

export interface FloatingDialogProps {
  /** The box, for callers that also need it (what counts as a press outside). */
  boxRef: RefObject<HTMLDivElement | null>;
  className: string;
  /** The dialog's accessible name. */
  label: string;
  style: CSSProperties;
  /** Escape from any of its controls; its fields may also handle Escape themselves. */
  onEscape(): void;
  children: ReactNode;
}

const stop = (event: SyntheticEvent) => event.stopPropagation();

/**
 * A small editor floating over the map without a backdrop. While it is drawn it holds the keyboard as
 * the modal dialogs do: its first control takes the focus, Tab goes round its controls, and no key acts
 * on the map. Pointer presses inside it go no further.
 */
export function FloatingDialog({ boxRef, className, label, style, onEscape, children }: FloatingDialogProps) {
  useDialogFocus(boxRef, boxRef, 'body', onEscape);
  return (
    <div
      ref={boxRef}
      className={className}
      role="dialog"
      aria-label={label}
      style={style}
      onPointerDown={stop}
      onMouseDown={stop}
    >
      {children}
    </div>
  );
}
