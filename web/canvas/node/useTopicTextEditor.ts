// The in-place editor of a topic's text: the field's content, the edit session and the field's keys.
import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import type {
  ClipboardEvent as ReactClipboardEvent,
  FocusEvent as ReactFocusEvent,
  KeyboardEvent as ReactKeyboardEvent,
} from 'react';
import { useI18n } from '../../i18n';
import type { MapNode } from '../../model/types';
import { commandById } from '../editor/command';
import { keyName } from '../keys/keyName';
import { useEditor } from '../editor/EditorContext';
import { shownContent } from '../editor/shownComposition';
import { htmlToInline, inlineToHtml, wrapSelection } from '../markup';
import { fieldContent, type FieldContent } from './nodeAppearance';
import { insertWhenPasteLeftUndone } from './pasteLeftUndone';

function isComposing(e: ReactKeyboardEvent): boolean {
  return e.nativeEvent.isComposing || e.keyCode === 229;
}

function selectAllIn(field: HTMLElement) {
  const selection = window.getSelection();
  if (!selection) return;
  const range = document.createRange();
  range.selectNodeContents(field);
  selection.removeAllRanges();
  selection.addRange(range);
}

export interface TopicTextEditor {
  fieldRef: React.RefObject<HTMLDivElement | null>;
  isPlaceholder: boolean;
  onKeyDown(e: ReactKeyboardEvent<HTMLDivElement>): void;
  onPaste(e: ReactClipboardEvent<HTMLDivElement>): void;
  /** Leaving the field ends the edit and stores what was typed. */
  onBlur(e: ReactFocusEvent<HTMLDivElement>): void;
}

export function useTopicTextEditor(
  node: MapNode,
  isRoot: boolean,
  isEditing: boolean,
  onRequestLink: ((id: string) => void) | undefined,
): TopicTextEditor {
  const id = node.id;
  const { t } = useI18n();
  const editor = useEditor();
  const { store } = editor;
  const fieldRef = useRef<HTMLDivElement>(null);
  // The box makes a new field when its image comes or goes, so what was written is tied to its element.
  const written = useRef<(FieldContent & { field: HTMLElement }) | null>(null);
  // The field being edited, from the edit's start to its commit; it is read even once detached.
  const edited = useRef<HTMLElement | null>(null);
  // The tab the edit began in: a field left after its map was switched away stores nothing elsewhere.
  const editedIn = useRef<string | null>(null);

  const commitEdit = useCallback(() => {
    const field = edited.current;
    if (!field) return;
    edited.current = null;
    // What was typed is rewritten from the stored text once the edit is over.
    written.current = null;
    if (store.getState().activeDocId !== editedIn.current) return;
    store.getState().rename(id, htmlToInline(shownContent(field)).trim());
    // Another topic may have taken over the edit meanwhile; only this topic's edit ends here.
    if (store.getState().editingId === id) store.getState().endEdit();
  }, [id, store]);

  // An edit ended by someone else (a press elsewhere, another action) still keeps what was typed.
  useLayoutEffect(() => {
    if (isEditing || !edited.current) return;
    const field = edited.current;
    commitEdit();
    if (document.activeElement === field) field.blur();
  }, [isEditing, commitEdit]);

  // A box that goes away mid-edit (culled, removed with its branch) keeps the text too. The field is
  // still attached when the cleanup is only a re-run (development double effects), so that edit goes on.
  useEffect(
    () => () => {
      if (!edited.current?.isConnected) commitEdit();
    },
    [commitEdit],
  );

  const text = typeof node.text === 'string' ? node.text : '';
  const shown = fieldContent(text, isEditing, isRoot, {
    root: t('node.centerTopic'),
    other: t('common.unnamed'),
  });

  // Runs after every drawing, as the field may be a new element; writes only when the element, kind or
  // text differ, so redraws during an edit leave the caret alone.
  useLayoutEffect(() => {
    const field = fieldRef.current;
    if (!field) return;
    const previous = edited.current;
    if (previous && previous !== field) {
      // The field was replaced mid-edit: the edit goes on in the new one with what was typed so far.
      field.innerHTML = previous.innerHTML;
      edited.current = field;
      written.current = { field, kind: shown.kind, content: shown.content };
      field.focus({ preventScroll: true });
      window.getSelection()?.selectAllChildren(field);
      window.getSelection()?.collapseToEnd();
      return;
    }
    const last = written.current;
    if (last && last.field === field && last.kind === shown.kind && last.content === shown.content) return;
    if (shown.kind === 'markup') field.innerHTML = inlineToHtml(shown.content);
    else field.textContent = shown.content;
    written.current = { field, kind: shown.kind, content: shown.content };
  });

  useLayoutEffect(() => {
    const field = fieldRef.current;
    if (!isEditing || !field) return;
    edited.current = field;
    editedIn.current = store.getState().activeDocId;
    field.focus({ preventScroll: true });
    selectAllIn(field);
  }, [isEditing, store]);

  const onKeyDown = (e: ReactKeyboardEvent<HTMLDivElement>) => {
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
      onRequestLink?.(id);
      return;
    }
    // During composition Enter, Escape and Tab belong to the input method.
    if (isComposing(e)) return;
    if ((e.key === 'Enter' && !e.shiftKey) || e.key === 'Escape') {
      e.preventDefault();
      e.currentTarget.blur();
    } else if (keyName(e) === 'Tab') {
      // What the key promises on the map (a child, with Shift a parent), once the text is stored;
      // left to the field it would only move the focus and lose what is typed next.
      e.preventDefault();
      commitEdit();
      e.currentTarget.blur();
      const command = commandById(editor.commands, e.shiftKey ? 'add-parent' : 'add-child');
      command.run(editor, { via: 'key', shiftKey: e.shiftKey });
    }
  };

  const onPaste = (e: ReactClipboardEvent<HTMLDivElement>) => {
    const field = e.currentTarget;
    if (!isEditing) return;
    insertWhenPasteLeftUndone(field, {
      timers: editor.timers,
      readText: () => editor.flows.readDesktopClipboardText(),
      stillEditing: () => edited.current === field && document.activeElement === field,
    });
  };

  // A link in the text takes the focus when clicked, and gives it to the field when the edit starts: only
  // the field's own blur ends the edit.
  const onBlur = (e: ReactFocusEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget) commitEdit();
  };

  return { fieldRef, isPlaceholder: shown.isPlaceholder, onKeyDown, onPaste, onBlur };
}
