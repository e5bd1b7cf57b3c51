import { useI18n } from '../../i18n';
import type { RecentListSource, RecentRowEntry } from './recentListSource';

export interface RecentRowProps {
  entry: RecentRowEntry;
  format: Pick<RecentListSource, 'formatRelativeTime' | 'formatByteSize'>;
  onPick(id: string): void;
  onRemove(id: string): void;
}

export function RecentRow({ entry, format, onPick, onRemove }: RecentRowProps) {
  const { t } = useI18n();
  const cached = entry.content !== undefined;
  const title = entry.title === '' ? t('common.untitledDoc') : entry.title;
  const age = format.formatRelativeTime(entry.savedAt);
  return (
    <div className="qv-recent-row">
      <button
        type="button"
        className="qv-recent-row__main"
        disabled={!cached}
        title={cached ? t('open.openRecent', { title: entry.title }) : t('open.staleCache')}
        onClick={() => onPick(entry.id)}
      >
        <span className="qv-recent-row__title">{title}</span>
        <span className="qv-recent-row__meta">
          {age !== null && `${age} · `}
          {t('common.nodes', { n: entry.nodeCount })} · {format.formatByteSize(entry.size)}
          {!cached && <span className="qv-recent-row__stale">{t('open.staleBadge')}</span>}
        </span>
      </button>
      <button
        type="button"
        className="qv-recent-row__remove"
        title={t('open.removeRecent')}
        aria-label={t('open.remove')}
        onClick={(event) => {
          event.stopPropagation();
          onRemove(entry.id);
        }}
      >
        ×
      </button>
    </div>
  );
}
