import './SettingsModal.css';
import { ModalDialog, SETTINGS_PARTS } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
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

  // Not stopped: the page's own Escape handling acts as well.
  useDialogEscape(open, onClose, 'shared');

  if (!open) return null;

  const clearRecent = () => {
    if (confirm(t('settings.clearRecentConfirm'))) onClearRecent();
  };
  return (
    <ModalDialog
      className="qv-settings"
      parts={SETTINGS_PARTS}
      title={t('settings.title')}
      closeLabel={t('common.close')}
      onClose={onClose}
      footHint={t('settings.footerHint')}
      actions={
        <button type="button" className="qv-btn-primary" onClick={onClose}>
          {t('common.done')}
        </button>
      }
    >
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
    </ModalDialog>
  );
}
