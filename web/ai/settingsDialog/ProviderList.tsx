import { useI18n } from '../../i18n';
import type { AiProvider } from '../settings/aiSettings';

export interface ProviderListProps {
  providers: readonly AiProvider[];
  activeId: string | null;
  editingId: string | null;
  kindLabel(kind: string): string;
  onAdd(): void;
  onOpen(id: string): void;
  onRemove(id: string): void;
}

export function ProviderList({
  providers,
  activeId,
  editingId,
  kindLabel,
  onAdd,
  onOpen,
  onRemove,
}: ProviderListProps) {
  const { t } = useI18n();
  return (
    <div className="qv-ai-settings__list">
      <div className="qv-ai-settings__list-header">
        <span>{t('aiSettings.providerList')}</span>
        <button type="button" className="qv-btn-ghost qv-ai-settings__add" onClick={onAdd}>
          {t('aiSettings.addNew')}
        </button>
      </div>
      {providers.length === 0 ? (
        <div className="qv-ai-settings__empty">{t('aiSettings.emptyList')}</div>
      ) : (
        <ul className="qv-ai-settings__list-items">
          {providers.map((provider, index) => {
            const classes = ['qv-ai-settings__item'];
            if (provider.id === editingId) classes.push('is-editing');
            if (provider.id === activeId) classes.push('is-active');
            return (
              // Ids may repeat in a hand-edited record; the position keeps the rows apart.
              <li key={`${index}:${provider.id}`} className={classes.join(' ')}>
                <button
                  type="button"
                  className="qv-ai-settings__item-main"
                  onClick={() => onOpen(provider.id)}
                >
                  <span className="qv-ai-settings__item-label">
                    {provider.id === activeId && (
                      <span className="qv-ai-settings__active-dot" title={t('aiSettings.activeTooltip')} />
                    )}
                    <span className="qv-ai-settings__item-name">{provider.label}</span>
                  </span>
                  <span className="qv-ai-settings__item-sub">
                    {kindLabel(provider.kind)}
                    {provider.model ? ` · ${provider.model}` : ''}
                  </span>
                </button>
                <button
                  type="button"
                  className="qv-ai-settings__item-remove"
                  title={t('common.delete')}
                  aria-label={t('common.delete')}
                  onClick={() => onRemove(provider.id)}
                >
                  ×
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
