import { useEffect, useMemo, useRef, useState } from 'react';
import { useI18n, type MessageKey } from '../../i18n';
import { iconPickerPosition } from '../shared/placement';
import { ICON_CATALOG, type IconCategoryId } from './iconCatalog';
import { loadRecentIcons, pushRecentIcon } from './recentIcons';
import './IconPicker.css';

export interface IconPickerProps {
  open: boolean;
  /** The topic's icon, if any. */
  selected?: string;
  /** An emoji, or null to clear the icon. */
  onPick: (emoji: string | null) => void;
  onClose: () => void;
  /** The element the popover hangs under; a press on it is left to its own toggle. */
  anchorEl: HTMLElement | null;
}

type TabId = 'recent' | IconCategoryId;

export function IconPicker(props: IconPickerProps) {
  return props.open && props.anchorEl ? <OpenIconPicker {...props} anchorEl={props.anchorEl} /> : null;
}

function OpenIconPicker({
  selected,
  onPick,
  onClose,
  anchorEl,
}: IconPickerProps & { anchorEl: HTMLElement }) {
  const { t } = useI18n();
  const [recent, setRecent] = useState(loadRecentIcons);
  const [tab, setTab] = useState<TabId>(() => (recent.length > 0 ? 'recent' : 'common'));
  // Placed each time it opens or the anchor changes.
  const position = useMemo(
    () => iconPickerPosition(anchorEl.getBoundingClientRect(), window.innerWidth),
    [anchorEl],
  );
  const popover = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  });

  // Window listeners in the capture phase run before those of the canvas and the key map.
  useEffect(() => {
    const onPointerDown = (e: PointerEvent) => {
      const target = e.target instanceof Node ? e.target : null;
      if (target && (popover.current?.contains(target) || anchorEl.contains(target))) return;
      closeRef.current();
    };
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.stopImmediatePropagation();
      e.preventDefault();
      closeRef.current();
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('pointerdown', onPointerDown, true);
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [anchorEl]);

  const tabs: { id: TabId; label: string }[] = [
    ...(recent.length > 0 ? [{ id: 'recent' as const, label: t('icon.recent') }] : []),
    ...ICON_CATALOG.map((category) => ({
      id: category.id,
      label: t(`icon.cat.${category.id}` as MessageKey),
    })),
  ];
  const shownTab = tab === 'recent' && recent.length === 0 ? 'common' : tab;
  const items = shownTab === 'recent' ? recent : (ICON_CATALOG.find((c) => c.id === shownTab)?.items ?? []);

  const choose = (emoji: string) => {
    pushRecentIcon(emoji);
    setRecent(loadRecentIcons());
    onPick(emoji);
    onClose();
  };

  return (
    <div
      ref={popover}
      className="qv-icon-picker"
      role="dialog"
      aria-label={t('icon.ariaLabel')}
      style={{ left: position.left, top: position.top }}
      onPointerDown={(e) => e.stopPropagation()}
      onMouseDown={(e) => e.stopPropagation()}
    >
      <div className="qv-icon-picker__tabs" role="tablist">
        {tabs.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={id === shownTab}
            className={id === shownTab ? 'qv-icon-picker__tab is-active' : 'qv-icon-picker__tab'}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      {items.length === 0 ? (
        <div className="qv-icon-picker__empty">{t('icon.emptyCategory')}</div>
      ) : (
        <div className="qv-icon-picker__grid">
          {items.map((emoji) => (
            <button
              key={emoji}
              type="button"
              className={emoji === selected ? 'qv-icon-picker__cell is-active' : 'qv-icon-picker__cell'}
              title={emoji}
              onClick={() => choose(emoji)}
            >
              {emoji}
            </button>
          ))}
        </div>
      )}
      <div className="qv-icon-picker__footer">
        <button
          type="button"
          className="qv-btn-ghost"
          disabled={!selected}
          onClick={() => {
            onPick(null);
            onClose();
          }}
        >
          {t('icon.clear')}
        </button>
        <span className="qv-icon-picker__hint">{t('icon.escHint')}</span>
      </div>
    </div>
  );
}
