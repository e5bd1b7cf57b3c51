import { useEffect, useRef, useState } from 'react';
import type { ChangeEvent, KeyboardEvent } from 'react';
import { FloatingDialog } from '../../canvas/dialog/FloatingDialog';
import { isFocusTab } from '../../canvas/dialog/useDialogFocus';
import { shownContent } from '../../canvas/editor/shownComposition';
import { useI18n } from '../../i18n';
import { isComposingKey } from '../shared/composition';
import type { Position } from '../shared/placement';
import { fieldWithOwnAddress, LINK_URL_START, linkToInsert } from './linkCommit';
import './LinkEditor.css';

export interface LinkEditorProps {
  open: boolean;
  /** The text selected in the topic, possibly empty. */
  initialText: string;
  /** Window coordinates, chosen by the root when it opens the editor. */
  pos: Position | null;
  onCommit: (text: string, url: string) => void;
  onClose: () => void;
}

/** Writes nothing itself: a commit hands text and URL to the root, which puts the link in the topic. */
export function LinkEditor(props: LinkEditorProps) {
  if (!props.open || !props.pos) return null;
  // A new selection starts the fields afresh.
  return <LinkFields key={props.initialText} {...props} pos={props.pos} />;
}

function LinkFields({ initialText, pos, onCommit, onClose }: LinkEditorProps & { pos: Position }) {
  const { t } = useI18n();
  const [url, setUrl] = useState(LINK_URL_START);
  const [text, setText] = useState(initialText);
  const urlField = useRef<HTMLInputElement>(null);
  const textField = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const field = urlField.current;
    if (!field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, []);

  // A whole address typed or pasted after the start shows as it will be stored, but not mid-composition.
  const typeUrl = (e: ChangeEvent<HTMLInputElement>) => {
    const field = e.target;
    const rewritten = (e.nativeEvent as InputEvent).isComposing
      ? null
      : fieldWithOwnAddress(field.value, field.selectionStart ?? field.value.length);
    if (rewritten) {
      field.value = rewritten.value;
      field.setSelectionRange(rewritten.caret, rewritten.caret);
    }
    setUrl(field.value);
  };

  const commit = () => {
    // What the fields show, with a composition the press on "Insert" dropped.
    const shown = (field: HTMLInputElement | null, value: string) => (field ? shownContent(field) : value);
    const link = linkToInsert(shown(textField.current, text), initialText, shown(urlField.current, url));
    if (link) onCommit(link.text, link.url);
    else onClose();
  };

  // The fields keep every key from the window's key map, but for Tab, which the dialog sends round.
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (isFocusTab(e)) return;
    e.stopPropagation();
    if (isComposingKey(e)) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      commit();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      onClose();
    }
  };

  return (
    <FloatingDialog
      boxRef={box}
      className="qv-link-editor"
      label={t('link.ariaLabel')}
      style={{ left: pos.left, top: pos.top }}
      onEscape={onClose}
    >
      <label className="qv-link-editor__row">
        <span className="qv-link-editor__label">URL</span>
        <input
          ref={urlField}
          className="qv-link-editor__input qv-text-field"
          placeholder="https://..."
          spellCheck={false}
          value={url}
          onChange={typeUrl}
          onKeyDown={onKeyDown}
        />
      </label>
      <label className="qv-link-editor__row">
        <span className="qv-link-editor__label">{t('link.text')}</span>
        <input
          ref={textField}
          className="qv-link-editor__input qv-text-field"
          placeholder={initialText !== '' ? initialText : t('link.textPlaceholder')}
          spellCheck={false}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKeyDown}
        />
      </label>
      <div className="qv-link-editor__footer">
        <span className="qv-link-editor__hint">{t('link.footerHint')}</span>
        <button type="button" className="qv-btn-primary" onClick={commit}>
          {t('link.insert')}
        </button>
      </div>
    </FloatingDialog>
  );
}
