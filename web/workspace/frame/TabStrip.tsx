import './TabStrip.css';
import { useI18n } from '../../i18n';
import type { TabInfo } from '../../model';
import { TabTitleField } from './TabTitleField';
import { tabLabel } from './frameText';
import { useEffect, useRef, useState, type WheelEvent } from 'react';

export interface TabStripProps {
  tabs: readonly TabInfo[];
  activeDocId: string;
  onSwitch(id: string): void;
  /** Closes with the tab prompt. */
  onClose(id: string): void;
  onRename(id: string, title: string): void;
  onNew(): void;
}

const MIDDLE_BUTTON = 1;

// The strip scrolls sideways without a scroll bar: the desktop engine's overlay bar takes the presses on
// the lower part of every tab while the tabs overflow, whatever its drawn size. The wheel scrolls it instead.
function scrollSideways(event: WheelEvent<HTMLDivElement>): void {
  const strip = event.currentTarget;
  strip.scrollLeft += Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
}

/** The tab bar as drawn from the tab list; the store is read by `TabBar`. */
export function TabStrip({ tabs, activeDocId, onSwitch, onClose, onRename, onNew }: TabStripProps) {
  const { t } = useI18n();
  const [editingId, setEditingId] = useState<string | null>(null);
  const strip = useRef<HTMLDivElement>(null);

  // The active tab is always in view, as a tab opened or switched to past the strip's end.
  useEffect(() => {
    strip.current
      ?.querySelector('.qv-tab.is-active')
      ?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [activeDocId, tabs.length]);

  return (
    <div className="qv-tabbar" role="tablist" aria-label={t('tab.ariaLabel')}>
      <div ref={strip} className="qv-tabbar__scroll" onWheel={scrollSideways}>
        {tabs.map((tab) => {
          const active = tab.id === activeDocId;
          const editing = tab.id === editingId;
          const classes = ['qv-tab', active && 'is-active', tab.dirty && 'is-dirty']
            .filter(Boolean)
            .join(' ');
          return (
            <div
              key={tab.id}
              className={classes}
              role="tab"
              aria-selected={active}
              title={tab.title}
              onMouseDown={(event) => {
                if (editing) return;
                if (event.button === MIDDLE_BUTTON) {
                  // No auto-scroll, and the tab is not switched to.
                  event.preventDefault();
                  onClose(tab.id);
                } else if (!active) {
                  onSwitch(tab.id);
                }
              }}
              onDoubleClick={() => setEditingId(tab.id)}
            >
              {tab.dirty && <span className="qv-tab__dot" role="img" aria-label={t('tab.unsaved')} />}
              {editing ? (
                <TabTitleField
                  initial={tab.title ?? ''}
                  onCommit={(title) => {
                    setEditingId(null);
                    onRename(tab.id, title);
                  }}
                  onCancel={() => setEditingId(null)}
                />
              ) : (
                <span className="qv-tab__title">{tabLabel(tab.title, t)}</span>
              )}
              <button
                type="button"
                className="qv-tab__close"
                title={t('tab.close')}
                aria-label={t('common.close')}
                onMouseDown={(event) => event.stopPropagation()}
                onClick={() => onClose(tab.id)}
              >
                ×
              </button>
            </div>
          );
        })}
      </div>
      <button
        type="button"
        className="qv-tabbar__new"
        title={t('tab.newTab')}
        aria-label={t('tab.newTabAria')}
        onClick={onNew}
      >
        +
      </button>
    </div>
  );
}
