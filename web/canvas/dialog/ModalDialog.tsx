import { useRef, type ReactNode, type SyntheticEvent } from 'react';
import { useDialogFocus, type DialogFocus } from './useDialogFocus';

/** A dialog's own classes for the frame's parts, set beside the frame's shared ones. */
export interface DialogParts {
  head?: string;
  /** The block around the title and what follows it, when something does. */
  heading?: string;
  title?: string;
  close?: string;
  body?: string;
  foot?: string;
  hint?: string;
}

/** The settings block's names for the parts, which the settings dialogs share. */
export const SETTINGS_PARTS: DialogParts = {
  head: 'qv-settings__header',
  title: 'qv-settings__title',
  close: 'qv-settings__close',
  body: 'qv-settings__body',
  foot: 'qv-settings__footer',
  hint: 'qv-settings__hint',
};

export interface ModalDialogProps {
  /** The box's own classes beside "qv-modal". */
  className: string;
  parts?: DialogParts;
  /** Shown in the head; also the dialog's accessible name. */
  title: string;
  /** Shown after the title, in one block with it. */
  subtitle?: ReactNode;
  closeLabel: string;
  closeGlyph?: string;
  onClose(): void;
  /** A pointer press on the backdrop closes, rather than a click. */
  closeOnPress?: boolean;
  /** The body. */
  children: ReactNode;
  /** Between the body and the foot. */
  afterBody?: ReactNode;
  footHint?: string;
  /** The foot's buttons. */
  actions?: ReactNode;
  /** Where the focus goes when it opens; the box unless told. */
  initialFocus?: DialogFocus;
}

const classes = (shared: string, own: string | undefined) => (own ? `${shared} ${own}` : shared);
const stop = (event: SyntheticEvent) => event.stopPropagation();

/**
 * The backdrop, box, head, body and foot every dialog shares, holding the keyboard while it is open;
 * what happens inside is the dialog's.
 */
export function ModalDialog({
  className,
  parts = {},
  title,
  subtitle,
  closeLabel,
  closeGlyph = '×',
  onClose,
  closeOnPress = false,
  children,
  afterBody,
  footHint,
  actions,
  initialFocus = 'box',
}: ModalDialogProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  useDialogFocus(boxRef, bodyRef, initialFocus);
  const heading = <h2 className={classes('qv-modal__title', parts.title)}>{title}</h2>;
  const backdrop = closeOnPress ? { onMouseDown: onClose } : { onClick: onClose };
  const box = closeOnPress ? { onMouseDown: stop } : { onClick: stop };
  return (
    <div className="qv-modal-backdrop" {...backdrop}>
      <div
        ref={boxRef}
        className={`qv-modal ${className}`}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        {...box}
      >
        <header className={classes('qv-modal__head', parts.head)}>
          {subtitle === undefined ? (
            heading
          ) : (
            <div className={parts.heading}>
              {heading}
              {subtitle}
            </div>
          )}
          <button
            type="button"
            className={classes('qv-modal__close', parts.close)}
            aria-label={closeLabel}
            onClick={onClose}
          >
            {closeGlyph}
          </button>
        </header>
        <div ref={bodyRef} className={classes('qv-modal__body', parts.body)}>
          {children}
        </div>
        {afterBody}
        <footer className={classes('qv-modal__foot', parts.foot)}>
          {footHint !== undefined && (
            <span className={classes('qv-modal__foot-hint', parts.hint)}>{footHint}</span>
          )}
          {actions}
        </footer>
      </div>
    </div>
  );
}
