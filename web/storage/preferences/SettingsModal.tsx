import './SettingsModal.css';
import { useEffect, type MouseEvent } from 'react';
import { useI18n, type Locale } from '../../i18n';
import { recentFiles } from '../recent/recentFiles';
import { SegmentedPicker } from './SegmentedPicker';
import { SettingsSection } from './SettingsSection';
import {
  AUTOSAVE_INTERVAL_CHOICES,
  formatAutosaveInterval,
  NODE_FONT_SIZES,
  RECENT_LIMIT_CHOICES,
  type AppSettings,
} from './settings';

export interface SettingsModalProps {
  open: boolean;
  settings: AppSettings;
  /** Every choice takes effect and is stored at once: the root passes `update`. */
  onChange(partial: Partial<AppSettings>): void;
  /** The root passes `reset`; it asks nothing first. */
  onReset(): void;
  onClose(): void;
  /** Empties the recent-files list after the confirmation. */
  onClearRecent?: () => void;
  confirm?: (message: string) => boolean;
}

const LANGUAGES: readonly { value: Locale; label: string }[] = [
  { value: 'zh', label: '中文' },
  { value: 'en', label: 'English' },
];

const stopClick = (event: MouseEvent) => event.stopPropagation();

export function SettingsModal({
  open,
  settings,
  onChange,
  onReset,
  onClose,
  onClearRecent = recentFiles.clearRecent,
  confirm = (message) => window.confirm(message),
}: SettingsModalProps) {
  const { t, locale, setLocale } = useI18n();

  useEffect(() => {
    if (!open) return;
    // Not stopped: the page's own Escape handling acts as well.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      onClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [open, onClose]);

  if (!open) return null;

  const clearRecent = () => {
    if (confirm(t('settings.clearRecentConfirm'))) onClearRecent();
  };
  const title = t('settings.title');
  return (
    <div className="qv-modal-backdrop" onClick={onClose}>
      <div
        className="qv-modal qv-settings"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onClick={stopClick}
      >
        <header className="qv-settings__header">
          <h2 className="qv-settings__title">{title}</h2>
          <button
            type="button"
            className="qv-settings__close"
            aria-label={t('common.close')}
            onClick={onClose}
          >
            ×
          </button>
        </header>
        <div className="qv-settings__body">
          <SettingsSection title={t('settings.autosave')} hint={t('settings.autosaveHint')}>
            <SegmentedPicker
              label={t('settings.autosave')}
              options={AUTOSAVE_INTERVAL_CHOICES.map((ms) => ({
                value: ms,
                label: formatAutosaveInterval(ms),
              }))}
              value={settings.autosaveIntervalMs}
              onChange={(autosaveIntervalMs) => onChange({ autosaveIntervalMs })}
            />
          </SettingsSection>
          <SettingsSection title={t('settings.fontSize')} hint={t('settings.fontSizeHint')}>
            <SegmentedPicker
              label={t('settings.fontSize')}
              options={NODE_FONT_SIZES.map((px) => ({ value: px, label: `${px} px` }))}
              value={settings.nodeFontSizePx}
              onChange={(nodeFontSizePx) => onChange({ nodeFontSizePx })}
            />
          </SettingsSection>
          <SettingsSection title={t('settings.recent')} hint={t('settings.recentHint')}>
            <SegmentedPicker
              label={t('settings.recent')}
              options={RECENT_LIMIT_CHOICES.map((v) => ({
                value: v,
                label: t('settings.recentCount', { v }),
              }))}
              value={settings.recentLimit}
              onChange={(recentLimit) => onChange({ recentLimit })}
            />
            <div className="qv-settings__row-actions">
              <button type="button" className="qv-btn-ghost" onClick={clearRecent}>
                {t('settings.clearRecent')}
              </button>
            </div>
          </SettingsSection>
          <SettingsSection title={t('settings.language')} hint={t('settings.languageHint')}>
            <SegmentedPicker
              label={t('settings.language')}
              options={LANGUAGES}
              value={locale}
              onChange={setLocale}
            />
          </SettingsSection>
          <SettingsSection title={t('settings.other')}>
            <div className="qv-settings__row-actions">
              <button type="button" className="qv-btn-ghost" onClick={onReset}>
                {t('settings.resetDefaults')}
              </button>
            </div>
          </SettingsSection>
        </div>
        <footer className="qv-settings__footer">
          <span className="qv-settings__hint">{t('settings.footerHint')}</span>
          <button type="button" className="qv-btn-primary" onClick={onClose}>
            {t('common.done')}
          </button>
        </footer>
      </div>
    </div>
  );
}
