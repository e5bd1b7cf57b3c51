import { useI18n } from '../../i18n';
import { statusBarText, type StatusBarValues } from './statusBarText';

export interface StatusBarProps extends StatusBarValues {
  onOpenShortcuts(): void;
}

export function StatusBar({ onOpenShortcuts, ...values }: StatusBarProps) {
  const { t } = useI18n();
  const text = statusBarText(values, t);
  return (
    <footer className="qv-statusbar">
      <span>{text.nodes}</span>
      <span>{text.rendered}</span>
      <span>{text.zoom}</span>
      {text.selected !== null && <span>{text.selected}</span>}
      <span style={{ marginLeft: 'auto', color: 'var(--fg-tertiary)' }}>{t('status.keyHint')}</span>
      {text.quoted !== null && <span>{text.quoted}</span>}
      <button
        type="button"
        className="qv-statusbar__help"
        style={{ marginLeft: 0 }}
        title={t('shortcuts.title')}
        aria-label={t('status.shortcuts')}
        onClick={onOpenShortcuts}
      >
        ?
      </button>
    </footer>
  );
}
