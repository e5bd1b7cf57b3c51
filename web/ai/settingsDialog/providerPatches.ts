import {
  DEFAULT_ENDPOINT,
  DEFAULT_MODEL,
  defaultModelForEndpoint,
  type AiProvider,
  type AiProviderKind,
} from '../settings/aiSettings';
import { t } from '../../i18n';

export function providerKindOptions(): { value: AiProviderKind; label: string }[] {
  return [
    { value: 'openai-compatible', label: t('aiSettings.kindOpenai') },
    { value: 'anthropic', label: t('aiSettings.kindAnthropic') },
    { value: 'mock', label: t('aiSettings.kindMock') },
  ];
}

export function kindLabel(kind: string): string {
  return providerKindOptions().find((option) => option.value === kind)?.label ?? kind;
}

/** Choosing the compatible kind on a provider without an endpoint fills in the usual defaults. */
export function kindPatch(provider: AiProvider, kind: AiProviderKind): Partial<AiProvider> {
  const patch: Partial<AiProvider> = { kind };
  if (kind === 'openai-compatible' && !provider.endpoint) {
    patch.endpoint = DEFAULT_ENDPOINT;
    if (!provider.model) patch.model = DEFAULT_MODEL;
  }
  return patch;
}

/** The model follows the first endpoint given to a provider that has none. */
export function endpointPatch(provider: AiProvider, endpoint: string): Partial<AiProvider> {
  return provider.model ? { endpoint } : { endpoint, model: defaultModelForEndpoint(endpoint) };
}
