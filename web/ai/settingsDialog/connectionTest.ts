import { t } from '../../i18n';
import { isAiError } from '../client/aiError';
import { clientForProviderId } from '../client/clientForProvider';
import { DEFAULT_MODEL, isIncompleteCompatible, type AiSettings } from '../settings/aiSettings';
import { errorMessage, firstChars } from '../text';

export interface TestState {
  kind: 'idle' | 'running' | 'ok' | 'error';
  text: string;
}

export const IDLE_TEST: TestState = { kind: 'idle', text: '' };

const RESPONSE_LENGTH = 80;

/** Asks the provider for a one-word reply; never rejects. */
export async function testProviderConnection(settings: AiSettings, id: string): Promise<TestState> {
  const provider = settings.providers.find((p) => p.id === id);
  const client = clientForProviderId(settings, id);
  if (!provider || !client) return { kind: 'error', text: t('aiSettings.providerNotFound') };
  // The stand-in client would answer and the test would pass for a provider that cannot work.
  if (isIncompleteCompatible(provider)) {
    return { kind: 'error', text: t('ai.core.incompleteConfig', { label: provider.label }) };
  }
  try {
    const reply = await client.chat({
      model: provider.model || DEFAULT_MODEL,
      messages: [
        { role: 'system', content: 'You are a connectivity test bot. Reply OK only.' },
        { role: 'user', content: 'ping' },
      ],
      maxTokens: 10,
      temperature: 0,
    });
    const total = reply.usage?.totalTokens;
    // Masked before it is cut, so no part of an echoed key is left at the cut.
    const content = client.redact(reply.content);
    return {
      kind: 'ok',
      text: t('aiSettings.testSuccess', {
        response: content ? firstChars(content, RESPONSE_LENGTH) : '(空)',
        tokens: total ? ` · ${total} tokens` : '',
      }),
    };
  } catch (error) {
    if (isAiError(error)) return { kind: 'error', text: `${error.code} · ${error.message}` };
    return { kind: 'error', text: t('aiSettings.testException', { error: errorMessage(error) }) };
  }
}
