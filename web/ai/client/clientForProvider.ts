import { t } from '../../i18n';
import type { AiProvider, AiSettings } from '../settings/aiSettings';
import type { ChatClient } from './chatTypes';
import { createOpenAiCompatibleClient } from './compatibleClient';
import { createMockClient } from './mockClient';

export function clientForProvider(provider: AiProvider): ChatClient {
  switch (provider.kind) {
    case 'openai-compatible':
      if (!provider.endpoint || !provider.apiKey) {
        return createMockClient({ reply: t('ai.core.incompleteConfig', { label: provider.label }) });
      }
      return createOpenAiCompatibleClient({
        id: provider.id,
        label: provider.label,
        endpoint: provider.endpoint,
        apiKey: provider.apiKey,
        defaultModel: provider.model,
        extraHeaders: provider.extraHeaders,
      });
    case 'anthropic':
      return createMockClient({ reply: t('ai.core.anthropicPlaceholder', { label: provider.label }) });
    default:
      return createMockClient();
  }
}

export function clientForProviderId(settings: AiSettings, id: string): ChatClient | undefined {
  const provider = settings.providers.find((p) => p.id === id);
  return provider ? clientForProvider(provider) : undefined;
}

export function activeChatClient(settings: AiSettings): ChatClient {
  if (settings.activeProviderId === null) return createMockClient();
  return clientForProviderId(settings, settings.activeProviderId) ?? createMockClient();
}
