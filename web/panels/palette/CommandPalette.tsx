import { useEffect, useMemo, useRef, useState } from 'react';
import type { KeyboardEvent } from 'react';
import { useI18n } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { focusBack, isFocusTab } from '../../canvas/dialog/useDialogFocus';
import { isComposingKey } from '../shared/composition';
import type { PaletteCommandSpec } from './paletteCommands';
import { GROUP_LABEL_KEYS, paletteEntries, paletteTopics, type PaletteEntry } from './paletteEntries';
import './CommandPalette.css';

export interface CommandPaletteProps {
  open: boolean;
  onClose: () => void;
  doc: MapDocument;
  commands: readonly PaletteCommandSpec[];
  /** A topic entry: the root selects the topic and centres the canvas on it. */
  onFocusNode: (id: string) => void;
}

/** Nothing of the palette outlives its closing: each opening starts empty. */
export function CommandPalette(props: CommandPaletteProps) {
  return props.open ? <OpenPalette {...props} /> : null;
}

function OpenPalette({ onClose, doc, commands, onFocusNode }: CommandPaletteProps) {
  const { t } = useI18n();
  const [query, setQuery] = useState('');
  const [active, setActive] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  const emptyTitle = t('common.emptyNode');
  const topics = useMemo(() => paletteTopics(doc, emptyTitle), [doc, emptyTitle]);
  // A language switch changes the empty title, so topics and entries are rebuilt in the new language.
  const entries = useMemo(() => paletteEntries(commands, topics, query), [commands, topics, query]);
  // The list can shrink under the active entry (the document changed): the last one stays active.
  const activeIndex = Math.min(active, entries.length - 1);

  useEffect(() => {
    const before = document.activeElement;
    input.current?.focus();
    return () => focusBack(before);
  }, []);
  useEffect(() => {
    const item = list.current?.querySelector<HTMLElement>('[data-active="true"]');
    item?.scrollIntoView?.({ block: 'nearest' });
  }, [activeIndex]);

  const run = (entry: PaletteEntry | undefined) => {
    if (!entry) return;
    if (entry.nodeId !== undefined) onFocusNode(entry.nodeId);
    else entry.run?.();
    onClose();
  };

  // Keys are not stopped: the window's key map sees them as typed in a field, so Ctrl+K closes from here.
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (isComposingKey(e)) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      onClose();
    } else if (e.key === 'ArrowDown') {
      e.preventDefault();
      setActive(Math.max(0, Math.min(activeIndex + 1, entries.length - 1)));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      setActive(Math.max(0, activeIndex - 1));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      run(entries[activeIndex]);
    } else if (isFocusTab(e)) {
      // The input is the palette's one control: the focus would leave for the map the palette covers.
      e.preventDefault();
    }
  };

  return (
    <div
      className="qv-palette-backdrop"
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div
        className="qv-palette"
        role="dialog"
        aria-label={t('cmd.placeholder')}
        onClick={(e) => e.stopPropagation()}
      >
        <input
          ref={input}
          className="qv-palette__input"
          placeholder={t('cmd.placeholder')}
          value={query}
          spellCheck={false}
          onChange={(e) => {
            setQuery(e.target.value);
            setActive(0);
          }}
          onKeyDown={onKeyDown}
        />
        <div ref={list} className="qv-palette__list" role="listbox">
          {entries.length === 0 ? (
            <div className="qv-palette__empty">{t('cmd.noMatch')}</div>
          ) : (
            entries.map((entry, index) => (
              <div
                key={entry.id}
                className="qv-palette__item"
                role="option"
                aria-selected={index === activeIndex}
                data-active={index === activeIndex ? 'true' : 'false'}
                onPointerMove={() => {
                  if (index !== activeIndex) setActive(index);
                }}
                onPointerDown={(e) => {
                  // The input keeps the focus.
                  e.preventDefault();
                  run(entry);
                }}
              >
                <span className="qv-palette__group">{t(GROUP_LABEL_KEYS[entry.group])}</span>
                <span className="qv-palette__title">{entry.title}</span>
                {entry.hint && <span className="qv-palette__hint">{entry.hint}</span>}
              </div>
            ))
          )}
        </div>
      </div>
    </div>
  );
}
