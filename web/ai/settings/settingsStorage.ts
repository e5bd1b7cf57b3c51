// The stored provider record. Secrets never reach local storage: the API key and headers that carry
// credentials live in the secret vault, and a record holding them (an older form) is rewritten
// without them once they are kept safely.
import {
  defaultAiSettings,
  isSecretHeader,
  sanitizeAiSettings,
  type AiProvider,
  type AiSettings,
} from './aiSettings';
import {
  fetchSecrets,
  holdSecretWrites,
  keyringTrouble,
  knownSecretNames,
  notifySecretListeners,
  putSecret,
  secretOf,
  secretsVersion,
  subscribeSecrets,
  type KeyringTrouble,
} from './secretVault';

export const AI_SETTINGS_KEY = 'qv_plan:ai:v1';

const KEY_PREFIX = 'ai-provider/';
const HEADERS_SUFFIX = '/headers';

/** The credential entry of a provider's key. */
export function keySecretName(id: string): string {
  return KEY_PREFIX + id;
}

/** The credential entry of a provider's credential-carrying extra headers. */
export function headersSecretName(id: string): string {
  return KEY_PREFIX + id + HEADERS_SUFFIX;
}

function providerIdOfSecret(name: string): string | null {
  if (!name.startsWith(KEY_PREFIX)) return null;
  const rest = name.slice(KEY_PREFIX.length);
  return rest.endsWith(HEADERS_SUFFIX) ? rest.slice(0, -HEADERS_SUFFIX.length) : rest;
}

function splitHeaders(headers: Record<string, string> | undefined): {
  plain: Record<string, string> | undefined;
  secret: Record<string, string> | undefined;
} {
  if (!headers) return { plain: undefined, secret: undefined };
  const plain: Record<string, string> = {};
  const secret: Record<string, string> = {};
  for (const [name, value] of Object.entries(headers)) (isSecretHeader(name) ? secret : plain)[name] = value;
  const some = (h: Record<string, string>) => (Object.keys(h).length > 0 ? h : undefined);
  return { plain: some(plain), secret: some(secret) };
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function readStored(store: Storage): unknown {
  try {
    const text = store.getItem(AI_SETTINGS_KEY);
    return text ? (JSON.parse(text) as unknown) : undefined;
  } catch {
    return undefined;
  }
}

/** The provider as it may be stored: no key, no credential headers. */
function withoutSecrets(provider: AiProvider): AiProvider {
  const copy = { ...provider };
  delete copy.apiKey;
  delete copy.extraHeaders;
  const { plain } = splitHeaders(provider.extraHeaders);
  if (plain) copy.extraHeaders = plain;
  return copy;
}

function secretHeadersOf(id: string): Record<string, string> | undefined {
  const text = secretOf(headersSecretName(id));
  if (!text) return undefined;
  try {
    const value = JSON.parse(text) as unknown;
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return undefined;
    const headers: Record<string, string> = {};
    for (const [name, v] of Object.entries(value)) if (typeof v === 'string') headers[name] = v;
    return headers;
  } catch {
    return undefined;
  }
}

/** The record with the secrets held in memory filled in where the record itself has none. */
export function withSecrets(settings: AiSettings): AiSettings {
  const providers = settings.providers.map((provider) => {
    let next = provider;
    const key = secretOf(keySecretName(provider.id));
    if (provider.apiKey === undefined && key !== undefined) next = { ...next, apiKey: key };
    const secret = secretHeadersOf(provider.id);
    if (secret) {
      const missing = Object.entries(secret).filter(([name]) => !next.extraHeaders?.[name]);
      if (missing.length > 0)
        next = { ...next, extraHeaders: { ...next.extraHeaders, ...Object.fromEntries(missing) } };
    }
    return next;
  });
  return { providers, activeProviderId: settings.activeProviderId };
}

const moving = new Set<string>();

/** Rewrites the stored text with the moved secrets taken out, touching nothing else in it. */
function dropMovedSecrets(
  id: string,
  key: string | undefined,
  headers: Record<string, string> | undefined,
): void {
  const store = storage();
  if (!store) return;
  const raw = readStored(store);
  if (typeof raw !== 'object' || raw === null || !Array.isArray((raw as { providers?: unknown }).providers))
    return;
  for (const entry of (raw as { providers: unknown[] }).providers) {
    if (typeof entry !== 'object' || entry === null || (entry as { id?: unknown }).id !== id) continue;
    const record = entry as Record<string, unknown>;
    if (typeof record.apiKey === 'string' && (record.apiKey === key || record.apiKey === '')) {
      delete record.apiKey;
    }
    const extra = record.extraHeaders;
    if (headers && typeof extra === 'object' && extra !== null) {
      const stored = extra as Record<string, unknown>;
      for (const [name, value] of Object.entries(headers)) if (stored[name] === value) delete stored[name];
      if (Object.keys(stored).length === 0) delete record.extraHeaders;
    }
  }
  try {
    store.setItem(AI_SETTINGS_KEY, JSON.stringify(raw));
  } catch (error) {
    console.error('[ai-settings] write failed', error);
  }
}

/** Moves secrets found in the stored record (an older form) to the vault; returns the record without them. */
function moveStoredSecrets(settings: AiSettings): AiSettings {
  const providers = settings.providers.map((provider) => {
    const { secret } = splitHeaders(provider.extraHeaders);
    if (provider.apiKey === undefined && !secret) return provider;
    const key = provider.apiKey;
    if (!moving.has(provider.id)) {
      moving.add(provider.id);
      const writes: Promise<boolean>[] = [];
      if (key) writes.push(putSecret(keySecretName(provider.id), key));
      if (secret) writes.push(putSecret(headersSecretName(provider.id), JSON.stringify(secret)));
      // The stored copy goes only once the vault holds the secret where it lasts.
      void Promise.all(writes).then((stored) => {
        moving.delete(provider.id);
        if (stored.every(Boolean)) dropMovedSecrets(provider.id, key, secret);
      });
    }
    return withoutSecrets(provider);
  });
  return { providers, activeProviderId: settings.activeProviderId };
}

export function loadAiSettings(): AiSettings {
  const store = storage();
  if (!store) return withSecrets(defaultAiSettings());
  const raw = readStored(store);
  if (raw === undefined) return withSecrets(defaultAiSettings());
  return withSecrets(moveStoredSecrets(sanitizeAiSettings(raw)));
}

function storedIds(store: Storage): string[] {
  return sanitizeAiSettings(readStored(store)).providers.map((p) => p.id);
}

export function saveAiSettings(settings: AiSettings): void {
  const store = storage();
  if (!store) return;
  const kept = new Set(settings.providers.map((p) => p.id));
  for (const provider of settings.providers) {
    const keyName = keySecretName(provider.id);
    if (provider.apiKey !== undefined && provider.apiKey !== (secretOf(keyName) ?? '')) {
      void putSecret(keyName, provider.apiKey);
    }
    const { secret } = splitHeaders(provider.extraHeaders);
    if (secret && JSON.stringify(secret) !== secretOf(headersSecretName(provider.id))) {
      void putSecret(headersSecretName(provider.id), JSON.stringify(secret));
    }
  }
  const gone = new Set([...storedIds(store), ...knownSecretNames().map(providerIdOfSecret)]);
  for (const id of gone) {
    if (id === null || kept.has(id)) continue;
    void putSecret(keySecretName(id), '');
    void putSecret(headersSecretName(id), '');
  }
  const stored = {
    providers: settings.providers.map(withoutSecrets),
    activeProviderId: settings.activeProviderId,
  };
  try {
    store.setItem(AI_SETTINGS_KEY, JSON.stringify(stored));
  } catch (error) {
    console.error('[ai-settings] write failed', error);
  }
  notifySecretListeners();
}

let secretsLoading: Promise<void> | null = null;

/** Fills memory with the secrets of the stored providers, once per page; later calls share the first. */
export function ensureAiSecretsLoaded(): Promise<void> {
  if (!secretsLoading) {
    const ids = loadAiSettings().providers.map((p) => p.id);
    secretsLoading = fetchSecrets(ids.flatMap((id) => [keySecretName(id), headersSecretName(id)]));
  }
  return secretsLoading;
}

/** Where the views read and write provider records; redraws follow `subscribe`. */
export interface AiSettingsSource {
  load(): AiSettings;
  save(settings: AiSettings): void;
  /** A record held in memory, with secrets that arrived after it was read filled in. */
  withSecrets(settings: AiSettings): AiSettings;
  subscribe(listener: () => void): () => void;
  version(): number;
  /** Why keys are kept for this run only, or null while the credential store keeps them. */
  keyringTrouble?(): KeyringTrouble | null;
  /** Keeps the credential store's writes waiting until the returned release. */
  holdSecretWrites?(): () => void;
}

export const storedAiSettings: AiSettingsSource = {
  load: loadAiSettings,
  save: saveAiSettings,
  withSecrets,
  subscribe: subscribeSecrets,
  version: secretsVersion,
  keyringTrouble,
  holdSecretWrites,
};
