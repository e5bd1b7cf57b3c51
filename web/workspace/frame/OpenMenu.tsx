import './OpenMenu.css';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '../../i18n';
import { RECENT_CHANGED_EVENT, type ImportFormat } from '../flows/flowDependencies';
import { ImportIcon, PageIcon } from './icons';
import { RecentRow } from './RecentRow';
import { RECENT_STORAGE_KEY, noRecentFiles, type RecentListSource } from './recentListSource';

export interface OpenMenuProps {
  onOpenFromDisk(): void;
  onOpenRecent(id: string): void;
  onImport(format: ImportFormat): void;
  recent?: RecentListSource;
}

export function OpenMenu({ onOpenFromDisk, onOpenRecent, onImport, recent = noRecentFiles }: OpenMenuProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const [entries, setEntries] = useState(() => recent.listRecent());
  const rootRef = useRef<HTMLDivElement>(null);
  const reload = useCallback(() => setEntries(recent.listRecent()), [recent]);

  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === RECENT_STORAGE_KEY) reload();
    };
    window.addEventListener(RECENT_CHANGED_EVENT, reload);
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener(RECENT_CHANGED_EVENT, reload);
      window.removeEventListener('storage', onStorage);
    };
  }, [reload]);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setOpen(false);
    };
    // Not stopped: the key table's Escape acts as well.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    window.addEventListener('pointerdown', onPointerDown);
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('pointerdown', onPointerDown);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [open]);

  const toggle = () => {
    if (!open) reload();
    setOpen(!open);
  };
  const choose = (action: () => void) => {
    setOpen(false);
    action();
  };

  return (
    <div className="qv-open-menu" ref={rootRef}>
      <button
        type="button"
        className={open ? 'is-active' : undefined}
        title={t('topbar.open.tooltip')}
        aria-expanded={open}
        onClick={toggle}
      >
        {t('topbar.open')} <span className="qv-open-menu__caret">▾</span>
      </button>
      {open && (
        <div className="qv-open-menu__dropdown" role="menu">
          <button type="button" className="qv-open-menu__primary" onClick={() => choose(onOpenFromDisk)}>
            <PageIcon />
            {t('open.fromDisk')}
          </button>
          <button type="button" onClick={() => choose(() => onImport('markdown'))}>
            <ImportIcon />
            {t('open.importMarkdown')}
          </button>
          <button type="button" onClick={() => choose(() => onImport('opml'))}>
            <ImportIcon />
            {t('open.importOpml')}
          </button>
          <button type="button" onClick={() => choose(() => onImport('xmind'))}>
            <ImportIcon />
            {t('open.importXmind')}
          </button>
          <div className="qv-open-menu__divider" />
          <div className="qv-open-menu__header">{t('open.recentHeader')}</div>
          {entries.length === 0 ? (
            <div className="qv-open-menu__empty">{t('open.noRecent')}</div>
          ) : (
            <div className="qv-open-menu__list">
              {entries.map((entry) => (
                <RecentRow
                  key={entry.id}
                  entry={entry}
                  format={recent}
                  onPick={(id) => choose(() => onOpenRecent(id))}
                  onRemove={(id) => {
                    recent.removeRecent(id);
                    window.dispatchEvent(new Event(RECENT_CHANGED_EVENT));
                  }}
                />
              ))}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
