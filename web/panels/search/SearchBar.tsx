import { useEffect, useRef } from 'react';
import type { KeyboardEvent } from 'react';
import { useI18n } from '../../i18n';
import { isComposingKey } from '../shared/composition';
import { searchCounterText } from '../../canvas/topics/searchHits';
import './SearchBar.css';

export interface SearchBarProps {
  open: boolean;
  /** As typed. */
  query: string;
  totalHits: number;
  currentIndex: number;
  onQueryChange: (text: string) => void;
  onNext: () => void;
  onPrev: () => void;
  onClose: () => void;
}

const ROUND = { strokeWidth: 1.5, strokeLinecap: 'round', strokeLinejoin: 'round', fill: 'none' } as const;

function MagnifierIcon() {
  return (
    <svg className="qv-search__icon" width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
      <circle cx="6" cy="6" r="4" stroke="currentColor" strokeWidth={1.5} fill="none" />
      <line x1="9" y1="9" x2="12" y2="12" stroke="currentColor" strokeWidth={1.5} strokeLinecap="round" />
    </svg>
  );
}

function ChevronIcon({ d }: { d: string }) {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <path d={d} stroke="currentColor" {...ROUND} />
    </svg>
  );
}

/** The bar shows what the root gives it and reports what the user does; it keeps nothing itself. */
export function SearchBar(props: SearchBarProps) {
  return props.open ? <OpenSearchBar {...props} /> : null;
}

function OpenSearchBar({
  query,
  totalHits,
  currentIndex,
  onQueryChange,
  onNext,
  onPrev,
  onClose,
}: SearchBarProps) {
  const { t } = useI18n();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.focus(), []);

  // Keys are not stopped: the window's key map still sees its few shortcuts for fields (Ctrl+F hides the bar).
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (isComposingKey(e)) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      onClose();
    } else if (e.key === 'Enter' || e.key === 'F3') {
      e.preventDefault();
      if (e.shiftKey) onPrev();
      else onNext();
    }
  };

  const none = totalHits === 0;
  return (
    <div className="qv-search">
      <MagnifierIcon />
      <input
        ref={input}
        className="qv-search__input"
        placeholder={t('search.placeholder')}
        value={query}
        spellCheck={false}
        onChange={(e) => onQueryChange(e.target.value)}
        onKeyDown={onKeyDown}
      />
      <span className="qv-search__count">{searchCounterText(query, totalHits, currentIndex)}</span>
      <button
        type="button"
        className="qv-search__nav"
        disabled={none}
        title={t('search.prev')}
        aria-label={t('search.prev')}
        onClick={onPrev}
      >
        <ChevronIcon d="M2.5 6.5L5 4l2.5 2.5" />
      </button>
      <button
        type="button"
        className="qv-search__nav"
        disabled={none}
        title={t('search.next')}
        aria-label={t('search.next')}
        onClick={onNext}
      >
        <ChevronIcon d="M2.5 3.5L5 6l2.5-2.5" />
      </button>
      <button
        type="button"
        className="qv-search__close"
        title={t('search.close')}
        aria-label={t('common.close')}
        onClick={onClose}
      >
        ×
      </button>
    </div>
  );
}
