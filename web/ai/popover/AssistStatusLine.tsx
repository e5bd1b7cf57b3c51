import { useI18n } from '../../i18n';
import type { AssistStatus } from '../assist/runAssist';
import { firstChars } from '../text';

const PREVIEW_LENGTH = 60;

export function AssistStatusLine({ status }: { status: AssistStatus }) {
  const { t } = useI18n();
  if (status.kind === 'idle') return null;
  if (status.kind === 'running') {
    return (
      <div className="qv-ai-popover__status is-running" role="status">
        <span className="qv-ai-popover__spinner" aria-hidden="true" />
        <span>
          {status.text
            ? t('ai.statusGenerating', { text: firstChars(status.text, PREVIEW_LENGTH) })
            : t('ai.statusRequesting')}
        </span>
      </div>
    );
  }
  const done = status.kind === 'done';
  return (
    <div className={`qv-ai-popover__status ${done ? 'is-done' : 'is-error'}`} role="status">
      {`${done ? '✓' : '✗'} ${status.text}`}
    </div>
  );
}
