import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import {
  defaultModelForEndpoint,
  isAiReady,
  newProviderDefaults,
  removeProvider,
  sanitizeAiSettings,
  sanitizeProvider,
  setActiveProvider,
  upsertProvider,
  type AiProvider,
  type AiSettings,
} from './aiSettings';

beforeAll(() => setLocale('en'));

const provider = (id: string, extra: Partial<AiProvider> = {}): AiProvider => ({
  id,
  label: id.toUpperCase(),
  kind: 'openai-compatible',
  ...extra,
});

describe('sanitizeProvider', () => {
  it.each<[string, unknown, AiProvider | null]>([
    ['not an object', 'p', null],
    ['null', null, null],
    ['a list', [], null],
    ['no id', { label: 'x', kind: 'mock' }, null],
    ['an empty label', { id: 'a', label: '', kind: 'mock' }, null],
    ['an unknown kind', { id: 'a', label: 'x', kind: 'gemini' }, null],
    [
      'fields of the wrong type dropped, empty strings kept, unknown fields dropped',
      { id: 'a', label: 'x', kind: 'openai-compatible', endpoint: 3, apiKey: '', model: null, extra: 1 },
      { id: 'a', label: 'x', kind: 'openai-compatible', apiKey: '' },
    ],
    [
      'only the string entries of extra headers',
      { id: 'a', label: 'x', kind: 'mock', extraHeaders: { 'X-One': '1', 'X-Two': 2 } },
      { id: 'a', label: 'x', kind: 'mock', extraHeaders: { 'X-One': '1' } },
    ],
    [
      'extra headers without a string entry disappear',
      { id: 'a', label: 'x', kind: 'anthropic', extraHeaders: { 'X-Two': 2 } },
      { id: 'a', label: 'x', kind: 'anthropic' },
    ],
  ])('%s', (_, value, expected) => {
    expect(sanitizeProvider(value)).toEqual(expected);
  });
});

describe('sanitizeAiSettings', () => {
  it.each<[string, unknown, AiSettings]>([
    ['not an object', 'x', { providers: [], activeProviderId: null }],
    [
      'no providers list',
      { providers: 'a', activeProviderId: 'a' },
      { providers: [], activeProviderId: null },
    ],
    [
      'bad providers dropped in order, a dangling active id replaced by the first kept',
      { providers: [provider('a'), { id: 'b' }, provider('c')], activeProviderId: 'b' },
      { providers: [provider('a'), provider('c')], activeProviderId: 'a' },
    ],
    [
      'a valid active id kept',
      { providers: [provider('a'), provider('c')], activeProviderId: 'c' },
      { providers: [provider('a'), provider('c')], activeProviderId: 'c' },
    ],
    [
      'nothing kept, no active id',
      { providers: [{}], activeProviderId: 'x' },
      { providers: [], activeProviderId: null },
    ],
  ])('%s', (_, value, expected) => {
    expect(sanitizeAiSettings(value)).toEqual(expected);
  });

  it('hands out a fresh default each time', () => {
    const first = sanitizeAiSettings(null);
    first.providers.push(provider('a'));
    expect(sanitizeAiSettings(null).providers).toEqual([]);
  });
});

describe('editing operations', () => {
  const abc: AiSettings = { providers: [provider('a'), provider('b'), provider('c')], activeProviderId: 'a' };

  it('upsert appends, activating on an empty record, and replaces in place', () => {
    const empty: AiSettings = { providers: [], activeProviderId: null };
    expect(upsertProvider(empty, provider('x'))).toEqual({
      providers: [provider('x')],
      activeProviderId: 'x',
    });
    const replaced = upsertProvider(abc, provider('b', { model: 'm' }));
    expect(replaced.providers.map((p) => p.model)).toEqual([undefined, 'm', undefined]);
    expect(replaced.activeProviderId).toBe('a');
    expect(abc.providers[1].model).toBeUndefined();
  });

  it('remove moves the active id on to the first remaining, or null', () => {
    expect(removeProvider(abc, 'a')).toEqual({
      providers: [provider('b'), provider('c')],
      activeProviderId: 'b',
    });
    expect(removeProvider(abc, 'c').activeProviderId).toBe('a');
    const only: AiSettings = { providers: [provider('a')], activeProviderId: 'a' };
    expect(removeProvider(only, 'a')).toEqual({ providers: [], activeProviderId: null });
  });

  it('activating an unknown id returns the record unchanged', () => {
    expect(setActiveProvider(abc, 'zzz')).toBe(abc);
    expect(setActiveProvider(abc, 'c').activeProviderId).toBe('c');
  });
});

describe('newProviderDefaults', () => {
  afterEach(() => vi.useRealTimers());

  it('makes a compatible provider whose id is the time in base 36, unique within one millisecond', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    const first = newProviderDefaults();
    const second = newProviderDefaults();
    const third = newProviderDefaults([`p_${(1_700_000_000_000 + 2).toString(36)}`]);
    expect(first).toEqual({
      id: `p_${(1_700_000_000_000).toString(36)}`,
      label: 'New Provider',
      kind: 'openai-compatible',
      endpoint: 'https://api.openai.com',
      apiKey: '',
      model: 'gpt-4o-mini',
    });
    expect(new Set([first.id, second.id, third.id]).size).toBe(3);
    expect(third.id).toBe(`p_${(1_700_000_000_000 + 3).toString(36)}`);
  });
});

describe('defaultModelForEndpoint', () => {
  it.each([
    ['', 'gpt-4o-mini'],
    [undefined, 'gpt-4o-mini'],
    ['https://API.DeepSeek.com', 'deepseek-v4-flash'],
    ['https://moonshot.ollama.example', 'moonshot-v1-8k'],
    ['https://open.bigmodel.cn', 'glm-4-flash'],
    ['https://proxy.example/zhipu/v4', 'glm-4-flash'],
    ['https://dashscope.aliyuncs.com', 'qwen-turbo'],
    ['http://localhost:11434', 'llama3.2'],
    ['http://127.0.0.1:8080', 'llama3.2'],
    ['https://my-ollama.lan', 'llama3.2'],
    ['https://api.openai.com', 'gpt-4o-mini'],
  ])('%s gives %s', (endpoint, model) => {
    expect(defaultModelForEndpoint(endpoint)).toBe(model);
  });
});

describe('isAiReady', () => {
  const ready = (p: AiProvider, active: string | null = p.id) =>
    isAiReady({ providers: [p], activeProviderId: active });

  it.each<[string, AiProvider, string | null, boolean]>([
    ['a complete compatible provider', provider('a', { endpoint: 'https://x', apiKey: 'k' }), 'a', true],
    ['an empty key', provider('a', { endpoint: 'https://x', apiKey: '' }), 'a', false],
    ['no endpoint', provider('a', { apiKey: 'k' }), 'a', false],
    ['a mock provider', provider('a', { kind: 'mock', endpoint: 'https://x', apiKey: 'k' }), 'a', false],
    [
      'an anthropic provider',
      provider('a', { kind: 'anthropic', endpoint: 'https://x', apiKey: 'k' }),
      'a',
      false,
    ],
    ['no active id', provider('a', { endpoint: 'https://x', apiKey: 'k' }), null, false],
    ['a dangling active id', provider('a', { endpoint: 'https://x', apiKey: 'k' }), 'b', false],
  ])('%s', (_, p, active, expected) => {
    expect(ready(p, active)).toBe(expected);
  });
});
