import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import type { AiProvider, AiSettings } from '../settings/aiSettings';
import type { ChatChunk } from './chatTypes';
import { activeChatClient, clientForProvider, clientForProviderId } from './clientForProvider';
import { createMockClient } from './mockClient';

beforeAll(() => setLocale('en'));
afterEach(() => vi.useRealTimers());

async function drain(stream: AsyncIterable<ChatChunk>, onChunk: (c: ChatChunk) => void = () => {}) {
  const chunks: ChatChunk[] = [];
  for await (const chunk of stream) {
    chunks.push(chunk);
    onChunk(chunk);
  }
  return chunks;
}

describe('the mock client', () => {
  it('streams four characters every 20 ms, then the whole reply', async () => {
    vi.useFakeTimers();
    const times: number[] = [];
    const start = Date.now();
    const done = drain(
      createMockClient({ reply: '0123456789' }).chatStream({ model: '', messages: [] }),
      () => times.push(Date.now() - start),
    );
    await vi.runAllTimersAsync();
    const chunks = await done;
    expect(chunks).toEqual([
      { done: false, delta: '0123' },
      { done: false, delta: '4567' },
      { done: false, delta: '89' },
      { done: true, response: { content: '0123456789', finishReason: 'stop' } },
    ]);
    expect(times).toEqual([0, 20, 40, 60]);
  });

  it('never halves a character, and stops with what it sent when cancelled', async () => {
    vi.useFakeTimers();
    const controller = new AbortController();
    const done = drain(
      createMockClient({ reply: '🧠🧠🧠🧠🧠🧠' }).chatStream({
        model: '',
        messages: [],
        signal: controller.signal,
      }),
      (chunk) => {
        if (!chunk.done) controller.abort();
      },
    );
    await vi.runAllTimersAsync();
    expect(await done).toEqual([
      { done: false, delta: '🧠🧠🧠🧠' },
      { done: true, response: { content: '🧠🧠🧠🧠', finishReason: 'aborted' } },
    ]);
  });

  it('answers a plain call at once', async () => {
    const mock = createMockClient();
    expect(mock.id).toBe('mock');
    expect(mock.label).toBe('Mock (Not Configured)');
    expect(await mock.chat({ model: '', messages: [] })).toEqual({
      content: expect.stringMatching(/^\[Mock Mode\]/),
      finishReason: 'stop',
    });
  });
});

describe('the client of a provider', () => {
  const p = (extra: Partial<AiProvider>): AiProvider => ({
    id: 'p_1',
    label: 'Mine',
    kind: 'openai-compatible',
    ...extra,
  });

  it.each<[string, AiProvider, string, RegExp | null]>([
    ['a complete compatible provider', p({ endpoint: 'https://x', apiKey: 'k' }), 'p_1', null],
    [
      'a compatible provider without a key',
      p({ endpoint: 'https://x', apiKey: '' }),
      'mock',
      /"Mine" is incomplete/,
    ],
    ['a compatible provider without an endpoint', p({ apiKey: 'k' }), 'mock', /"Mine" is incomplete/],
    [
      'an anthropic provider',
      p({ kind: 'anthropic', endpoint: 'https://x', apiKey: 'k' }),
      'mock',
      /Anthropic adapter.*"Mine"/,
    ],
    ['a mock provider', p({ kind: 'mock' }), 'mock', /^\[Mock Mode\]/],
  ])('%s', async (_, provider, id, reply) => {
    const client = clientForProvider(provider);
    expect(client.id).toBe(id);
    if (reply) {
      expect(client.label).toBe('Mock (Not Configured)');
      expect((await client.chat({ model: '', messages: [] })).content).toMatch(reply);
    } else {
      expect(client.label).toBe('Mine');
    }
  });

  it('the active one, a plain mock without one, none for an unknown id', () => {
    const settings: AiSettings = {
      providers: [p({ endpoint: 'https://x', apiKey: 'k' }), p({ id: 'p_2', kind: 'mock' })],
      activeProviderId: 'p_1',
    };
    expect(activeChatClient(settings).id).toBe('p_1');
    expect(activeChatClient({ ...settings, activeProviderId: 'gone' }).id).toBe('mock');
    expect(activeChatClient({ providers: [], activeProviderId: null }).id).toBe('mock');
    expect(clientForProviderId(settings, 'p_2')?.id).toBe('mock');
    expect(clientForProviderId(settings, 'nope')).toBeUndefined();
  });
});
