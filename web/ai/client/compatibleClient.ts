import { t } from '../../i18n';
import { DEFAULT_MODEL, isSecretHeader } from '../settings/aiSettings';
import { AiError } from './aiError';
import type { ChatClient, ChatRequest, ChatResponse } from './chatTypes';
import { fetchChecked, maskSecrets } from './fetchChecked';
import { parseChatCompletion } from './parseChatCompletion';
import { readChatStream } from './readChatStream';

export interface CompatibleClientOptions {
  id: string;
  label: string;
  endpoint: string;
  apiKey: string;
  defaultModel?: string;
  extraHeaders?: Record<string, string>;
}

// A reply is the model's own words: a key as short as a word ("test", "ollama", the stand-ins local servers
// take) would be cut out of them, and a key that short keeps nothing secret. Error texts mask every key.
const SHORTEST_KEY_MASKED_IN_REPLIES = 8;

export function chatCompletionsUrl(endpoint: string): string {
  return `${endpoint.replace(/\/+$/, '')}/v1/chat/completions`;
}

/** The body text, its fields in the order services document them. */
export function chatRequestBody(request: ChatRequest, stream: boolean, defaultModel?: string): string {
  const body: Record<string, unknown> = {
    model: request.model || defaultModel || DEFAULT_MODEL,
    messages: request.messages.map(({ role, content }) => ({ role, content })),
    stream,
  };
  if (typeof request.temperature === 'number') body.temperature = request.temperature;
  if (typeof request.maxTokens === 'number') body.max_tokens = request.maxTokens;
  return JSON.stringify(body);
}

export function chatRequestHeaders(apiKey: string, extraHeaders?: Record<string, string>): Headers {
  const headers = new Headers();
  headers.set('Content-Type', 'application/json');
  headers.set('Authorization', `Bearer ${apiKey}`);
  // Header names are case-insensitive: set, not append, so an extra header replaces a standard one
  // however it is spelled instead of being joined to it.
  for (const [name, value] of Object.entries(extraHeaders ?? {})) headers.set(name, value);
  return headers;
}

/** What a text shown to the user must never hold: the key and the values of secret extra headers. */
function requestSecrets(options: Pick<CompatibleClientOptions, 'apiKey' | 'extraHeaders'>): string[] {
  const secrets = [options.apiKey];
  for (const [name, value] of Object.entries(options.extraHeaders ?? {})) {
    if (isSecretHeader(name)) secrets.push(value, value.replace(/^Bearer\s+/i, ''));
  }
  return secrets;
}

export function createOpenAiCompatibleClient(options: CompatibleClientOptions): ChatClient {
  const url = chatCompletionsUrl(options.endpoint);
  const secrets = requestSecrets(options);
  const replySecrets = secrets.filter((secret) => secret.length >= SHORTEST_KEY_MASKED_IN_REPLIES);

  const send = (request: ChatRequest, stream: boolean) =>
    fetchChecked(
      url,
      () => ({
        method: 'POST',
        headers: chatRequestHeaders(options.apiKey, options.extraHeaders),
        body: chatRequestBody(request, stream, options.defaultModel),
      }),
      request.signal,
      secrets,
    );

  return {
    id: options.id,
    label: options.label,
    async chat(request): Promise<ChatResponse> {
      const response = await send(request, false);
      let reply: unknown;
      try {
        reply = await response.json();
      } catch {
        if (request.signal?.aborted) throw new AiError('aborted', t('ai.core.aborted'));
        throw new AiError('parse', t('ai.core.parseFailed'), response.status);
      }
      if (typeof reply !== 'object' || reply === null) {
        throw new AiError('parse', t('ai.core.parseFailed'), response.status);
      }
      return parseChatCompletion(reply);
    },
    async *chatStream(request) {
      const response = await send(request, true);
      yield* readChatStream(response, request.signal);
    },
    redact: (text) => maskSecrets(text, replySecrets),
  };
}
