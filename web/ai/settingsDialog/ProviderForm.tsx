import { useI18n } from '../../i18n';
import { useComposingField } from '../../panels/shared/composingField';
import { useFieldDraft } from '../../panels/shared/useFieldDraft';
import { DEFAULT_ENDPOINT, type AiProvider } from '../settings/aiSettings';
import type { TestState } from './connectionTest';
import { FormRow } from './FormRow';
import { endpointPatch, kindLabel, kindPatch, providerKindOptions } from './providerPatches';
import { SecretField } from './SecretField';

export interface ProviderFormProps {
  value: AiProvider;
  onPatch(patch: Partial<AiProvider>): void;
  isActive: boolean;
  onSetActive(): void;
  onTest(): void;
  testState: TestState;
  /** Why the key is kept for this run only, shown below it; null while the keyring keeps it. */
  keyringNotice?: string | null;
  /** Holds the key's writes to the keyring while its field is being typed in. */
  holdKeyWrites?: () => () => void;
}

const MODEL_PLACEHOLDER = 'gpt-4o-mini / deepseek-chat / ...';
const KEY_PLACEHOLDER = 'sk-...';

export function ProviderForm({
  value,
  onPatch,
  isActive,
  onSetActive,
  onTest,
  testState,
  keyringNotice = null,
  holdKeyWrites,
}: ProviderFormProps) {
  const { t } = useI18n();
  const running = testState.kind === 'running';
  // Each field stores as it is typed, but not the steps of an input method's composition.
  const nameField = useComposingField(useFieldDraft(value.label), (label) => onPatch({ label }));
  const endpointField = useComposingField(useFieldDraft(value.endpoint ?? ''), (endpoint) =>
    onPatch(endpointPatch(value, endpoint)),
  );
  const modelField = useComposingField(useFieldDraft(value.model ?? ''), (model) => onPatch({ model }));
  return (
    <div className="qv-ai-form">
      <FormRow label={t('aiSettings.nameLabel')} htmlFor="qv-ai-name">
        <input
          id="qv-ai-name"
          className="qv-ai-form__input qv-text-field"
          placeholder={t('aiSettings.namePlaceholder')}
          {...nameField}
        />
      </FormRow>
      <FormRow label={t('aiSettings.typeLabel')}>
        <div className="qv-segmented" role="group" aria-label={t('aiSettings.typeLabel')}>
          {providerKindOptions().map((option) => (
            <button
              key={option.value}
              type="button"
              className={option.value === value.kind ? 'is-active' : undefined}
              aria-pressed={option.value === value.kind}
              onClick={() => onPatch(kindPatch(value, option.value))}
            >
              {option.label}
            </button>
          ))}
        </div>
      </FormRow>
      {value.kind === 'openai-compatible' && (
        <>
          <FormRow label="Endpoint" hint={t('aiSettings.endpointHint')} htmlFor="qv-ai-endpoint">
            <input
              id="qv-ai-endpoint"
              className="qv-ai-form__input qv-text-field"
              placeholder={DEFAULT_ENDPOINT}
              spellCheck={false}
              {...endpointField}
            />
          </FormRow>
          <FormRow label="API Key" htmlFor="qv-ai-key">
            <SecretField
              id="qv-ai-key"
              value={value.apiKey ?? ''}
              placeholder={KEY_PLACEHOLDER}
              onChange={(apiKey) => onPatch({ apiKey })}
              hold={holdKeyWrites}
            />
          </FormRow>
          {keyringNotice && (
            <p className="qv-ai-form__notice qv-ai-form__keyring" role="status">
              {keyringNotice}
            </p>
          )}
          <FormRow label={t('aiSettings.modelLabel')} hint={t('aiSettings.modelHint')} htmlFor="qv-ai-model">
            <input
              id="qv-ai-model"
              className="qv-ai-form__input qv-text-field"
              placeholder={MODEL_PLACEHOLDER}
              spellCheck={false}
              {...modelField}
            />
          </FormRow>
        </>
      )}
      {value.kind === 'anthropic' && <p className="qv-ai-form__notice">{t('aiSettings.anthropicNotice')}</p>}
      {value.kind === 'mock' && <p className="qv-ai-form__notice">{t('aiSettings.mockNotice')}</p>}
      <div className="qv-ai-form__actions">
        {isActive ? (
          <span className="qv-ai-form__active-badge">{t('aiSettings.activeBadge')}</span>
        ) : (
          <button type="button" className="qv-btn-ghost" onClick={onSetActive}>
            {t('aiSettings.setActive')}
          </button>
        )}
        <button type="button" className="qv-btn-primary qv-ai-form__test" disabled={running} onClick={onTest}>
          {t(running ? 'aiSettings.testing' : 'aiSettings.testConnection')}
        </button>
      </div>
      {(testState.kind === 'ok' || testState.kind === 'error') && (
        <div
          className={`qv-ai-form__test-result ${testState.kind === 'ok' ? 'is-ok' : 'is-error'}`}
          role="status"
        >
          {`${testState.kind === 'ok' ? '✓' : '✗'} ${testState.text}`}
        </div>
      )}
      <div className="qv-ai-form__meta">{t('aiSettings.typeMeta', { kind: kindLabel(value.kind) })}</div>
    </div>
  );
}
