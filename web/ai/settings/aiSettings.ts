// AI provider records and the pure operations on them. Nothing here talks to a service or to storage.
import { t } from '../../i18n';

export const AI_PROVIDER_KINDS = ['openai-compatible', 'mock', 'anthropic'] as const;
export type AiProviderKind = (typeof AI_PROVIDER_KINDS)[number];

export interface AiProvider {
  id: string;
  label: string;
  kind: AiProviderKind;
  endpoint?: string;
  apiKey?: string;
  model?: string;
  extraHeaders?: Record<string, string>;
}

export interface AiSettings {
  providers: AiProvider[];
  activeProviderId: string | null;
}

export const DEFAULT_AI_SETTINGS: Readonly<AiSettings> = Object.freeze({
  providers: [],
  activeProviderId: null,
});

export const DEFAULT_ENDPOINT = 'https://api.openai.com';
export const DEFAULT_MODEL = 'gpt-4o-mini';

export function defaultAiSettings(): AiSettings {
  return { providers: [], activeProviderId: null };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

function isKind(value: unknown): value is AiProviderKind {
  return typeof value === 'string' && (AI_PROVIDER_KINDS as readonly string[]).includes(value);
}

export function sanitizeProvider(value: unknown): AiProvider | null {
  if (!isRecord(value) || Array.isArray(value)) return null;
  const { id, label, kind } = value;
  if (typeof id !== 'string' || id === '' || typeof label !== 'string' || label === '' || !isKind(kind)) {
    return null;
  }
  const provider: AiProvider = { id, label, kind };
  if (typeof value.endpoint === 'string') provider.endpoint = value.endpoint;
  if (typeof value.apiKey === 'string') provider.apiKey = value.apiKey;
  if (typeof value.model === 'string') provider.model = value.model;
  if (isRecord(value.extraHeaders) && !Array.isArray(value.extraHeaders)) {
    const headers: Record<string, string> = {};
    for (const [name, text] of Object.entries(value.extraHeaders)) {
      if (typeof text === 'string') headers[name] = text;
    }
    if (Object.keys(headers).length > 0) provider.extraHeaders = headers;
  }
  return provider;
}

export function sanitizeAiSettings(value: unknown): AiSettings {
  if (!isRecord(value) || Array.isArray(value)) return defaultAiSettings();
  const providers = Array.isArray(value.providers)
    ? value.providers.map(sanitizeProvider).filter((p): p is AiProvider => p !== null)
    : [];
  const wanted = value.activeProviderId;
  const activeProviderId =
    typeof wanted === 'string' && providers.some((p) => p.id === wanted)
      ? wanted
      : (providers[0]?.id ?? null);
  return { providers, activeProviderId };
}

export function upsertProvider(settings: AiSettings, provider: AiProvider): AiSettings {
  const index = settings.providers.findIndex((p) => p.id === provider.id);
  const providers =
    index === -1
      ? [...settings.providers, provider]
      : settings.providers.map((p, i) => (i === index ? provider : p));
  return { providers, activeProviderId: settings.activeProviderId ?? provider.id };
}

export function removeProvider(settings: AiSettings, id: string): AiSettings {
  const providers = settings.providers.filter((p) => p.id !== id);
  const activeProviderId =
    settings.activeProviderId === id ? (providers[0]?.id ?? null) : settings.activeProviderId;
  return { providers, activeProviderId };
}

export function setActiveProvider(settings: AiSettings, id: string): AiSettings {
  if (!settings.providers.some((p) => p.id === id)) return settings;
  return { providers: settings.providers, activeProviderId: id };
}

let lastIdTime = 0;

/**
 * Ids are the creation time; two adds within one millisecond would share an id and so a credential,
 * so the time used never repeats within a page, nor matches an id in `taken`.
 */
export function newProviderDefaults(taken: Iterable<string> = []): AiProvider {
  const used = new Set(taken);
  let time = Math.max(Date.now(), lastIdTime + 1);
  while (used.has(`p_${time.toString(36)}`)) time += 1;
  lastIdTime = time;
  return {
    id: `p_${time.toString(36)}`,
    label: t('aiSettings.newProvider'),
    kind: 'openai-compatible',
    endpoint: DEFAULT_ENDPOINT,
    apiKey: '',
    model: DEFAULT_MODEL,
  };
}

const MODEL_RULES: readonly [readonly string[], string][] = [
  [['deepseek'], 'deepseek-v4-flash'],
  [['moonshot'], 'moonshot-v1-8k'],
  [['bigmodel', 'zhipu'], 'glm-4-flash'],
  [['dashscope', 'aliyun'], 'qwen-turbo'],
  [['localhost', '127.0.0.1', 'ollama'], 'llama3.2'],
];

export function defaultModelForEndpoint(endpoint?: string | null): string {
  if (!endpoint) return DEFAULT_MODEL;
  const lower = endpoint.toLowerCase();
  for (const [words, model] of MODEL_RULES) if (words.some((w) => lower.includes(w))) return model;
  return DEFAULT_MODEL;
}

/** Extra headers that carry credentials: kept with the key, never in the stored record. */
const SECRET_HEADERS = new Set(['authorization', 'proxy-authorization', 'api-key', 'x-api-key']);

export function isSecretHeader(name: string): boolean {
  return SECRET_HEADERS.has(name.toLowerCase());
}

export function activeProvider(settings: AiSettings): AiProvider | undefined {
  if (settings.activeProviderId === null) return undefined;
  return settings.providers.find((p) => p.id === settings.activeProviderId);
}

/** A compatible provider that would be answered by the stand-in client for want of an endpoint or key. */
export function isIncompleteCompatible(provider: AiProvider): boolean {
  return provider.kind === 'openai-compatible' && (!provider.endpoint || !provider.apiKey);
}

export function isAiReady(settings: AiSettings): boolean {
  const provider = activeProvider(settings);
  return provider !== undefined && provider.kind === 'openai-compatible' && !isIncompleteCompatible(provider);
}
