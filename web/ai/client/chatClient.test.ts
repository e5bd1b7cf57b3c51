// @vitest-environment node
import { createServer } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { startAiTestServer, type AiTestServer } from '../testing/aiTestServer';
import { SPLIT_REPLY, STREAM_PIECES } from '../testing/aiScenarios';
import { AiError } from './aiError';
import type { ChatChunk, ChatClient, ChatRequest } from './chatTypes';
import { createOpenAiCompatibleClient } from './compatibleClient';

const KEY = 'sk-loopback-7d3e2f1a9b';
let server: AiTestServer;

beforeAll(async () => {
  setLocale('en');
  server = await startAiTestServer();
});
afterAll(() => server.close());
beforeEach(() => {
  server.requests.length = 0;
});

function client(
  scenario: string,
  extra: { model?: string; headers?: Record<string, string> } = {},
): ChatClient {
  return createOpenAiCompatibleClient({
    id: 'p_1',
    label: 'Loopback',
    endpoint: server.endpoint(scenario),
    apiKey: KEY,
    defaultModel: extra.model,
    extraHeaders: extra.headers,
  });
}

const ask = (extra: Partial<ChatRequest> = {}): ChatRequest => ({
  model: '',
  messages: [
    { role: 'system', content: 'sys' },
    { role: 'user', content: '你好' },
  ],
  ...extra,
});

async function collect(
  stream: AsyncIterable<ChatChunk>,
): Promise<{ deltas: string[]; last: ChatChunk | undefined }> {
  const deltas: string[] = [];
  let last: ChatChunk | undefined;
  for await (const chunk of stream) {
    if (chunk.done) last = chunk;
    else deltas.push(chunk.delta);
  }
  return { deltas, last };
}

async function failure(promise: Promise<unknown>): Promise<AiError> {
  try {
    await promise;
  } catch (error) {
    expect(error).toBeInstanceOf(AiError);
    return error as AiError;
  }
  throw new Error('expected the call to fail');
}

describe('the request', () => {
  it('posts compact JSON with the standard headers, the extras laid over them', async () => {
    const api = createOpenAiCompatibleClient({
      id: 'p_1',
      label: 'x',
      endpoint: `${server.endpoint('plain')}//`,
      apiKey: KEY,
      extraHeaders: { 'X-Trace': 'on', authorization: 'Token other' },
    });
    await api.chat(ask({ temperature: 0 }));
    const [request] = server.requests;
    expect(request.method).toBe('POST');
    expect(request.path).toBe('/s/plain/v1/chat/completions');
    expect(request.headers['content-type']).toBe('application/json');
    // Spelled differently, the extra header still replaces the bearer header rather than joining it.
    expect(request.headers.authorization).toBe('Token other');
    expect(request.headers['x-trace']).toBe('on');
    expect(request.body).toBe(
      '{"model":"gpt-4o-mini","messages":[{"role":"system","content":"sys"},{"role":"user","content":"你好"}],"stream":false,"temperature":0}',
    );
  });

  it.each([
    ['the request model', { model: 'req-model' }, 'prov-model', 'req-model'],
    ['the provider model', {}, 'prov-model', 'prov-model'],
    ['the default', {}, '', 'gpt-4o-mini'],
  ])('names %s, sends max_tokens only when given, streams when asked', async (_, extra, provider, model) => {
    await collect(client('stream', { model: provider }).chatStream(ask({ ...extra, maxTokens: 5 })));
    await client('plain', { model: provider }).chat(ask(extra));
    const [streamed, plain] = server.requests.map((r) => JSON.parse(r.body));
    expect(streamed).toMatchObject({ model, stream: true, max_tokens: 5 });
    expect(plain).toMatchObject({ model, stream: false });
    expect(plain).not.toHaveProperty('max_tokens');
    expect(plain).not.toHaveProperty('temperature');
    expect(server.requests[0].headers.authorization).toBe(`Bearer ${KEY}`);
  });
});

describe('a plain reply', () => {
  it.each([
    [
      'plain',
      {
        content: 'Hello, 世界',
        finishReason: 'stop',
        usage: { promptTokens: 3, completionTokens: 2, totalTokens: 5 },
      },
    ],
    ['body-list', { content: '' }],
    ['body-nulls', { content: '' }],
  ])('%s', async (scenario, response) => {
    expect(await client(scenario).chat(ask())).toEqual(response);
  });

  it.each(['bad-body', 'body-null'])('%s fails to parse', async (scenario) => {
    const error = await failure(client(scenario).chat(ask()));
    expect([error.code, error.message, error.status]).toEqual(['parse', 'Response parse failed', 200]);
  });
});

describe('failing replies', () => {
  it.each([
    [
      'status-401',
      'auth',
      401,
      'Auth failed (401): {"error":{"message":"Invalid token","type":"invalid_request_error"}}',
    ],
    ['status-403-long', 'auth', 403, `Auth failed (403): ${'x'.repeat(200)}`],
    ['status-429', 'rate-limit', 429, 'Rate limited (429): slow down'],
    ['status-500-empty', 'http', 500, 'HTTP 500: '],
    ['status-502-aborted', 'http', 502, 'HTTP 502: upstream aborted'],
  ])('%s', async (scenario, code, status, message) => {
    for (const call of [
      () => client(scenario).chat(ask()),
      () => collect(client(scenario).chatStream(ask())),
    ]) {
      const error = await failure(call());
      expect([error.code, error.status, error.message]).toEqual([code, status, message]);
    }
  });

  it('shows a key echoed by the service as ***', async () => {
    for (const scenario of ['echo-key', 'echo-key-stream']) {
      const error = await failure(client(scenario).chat(ask()));
      expect(error.message).not.toContain(KEY);
      expect(error.message).toContain('***');
    }
    const headerKey = 'hk-echoed-secret-99';
    const api = client('echo-key', { headers: { Authorization: `Bearer ${headerKey}` } });
    expect((await failure(api.chat(ask()))).message).not.toContain(headerKey);
  });

  it('reports a header the platform refuses as a network error', async () => {
    const api = client('plain', { headers: { 'Bad Name': 'x' } });
    const error = await failure(api.chat(ask()));
    expect(error.code).toBe('network');
    expect(server.requests).toHaveLength(0);
  });

  it('reports a refused connection as a network error', async () => {
    const closed = await new Promise<number>((done) => {
      const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port } = probe.address() as { port: number };
        probe.close(() => done(port));
      });
    });
    const api = createOpenAiCompatibleClient({
      id: 'p',
      label: 'x',
      endpoint: `http://127.0.0.1:${closed}`,
      apiKey: KEY,
    });
    const error = await failure(api.chat(ask()));
    expect(error.code).toBe('network');
    expect(error.message).toMatch(/^Network error: .+/);
    expect(error.status).toBeUndefined();
  });
});

describe('a streamed reply', () => {
  it.each([
    ['stream', STREAM_PIECES, 'stop'],
    ['stream-crlf', STREAM_PIECES, 'stop'],
    ['stream-split', SPLIT_REPLY, 'stop'],
    ['stream-bytes', SPLIT_REPLY, 'stop'],
    ['stream-comments', ['a', 'b'], 'stop'],
    ['stream-garbage', ['ok'], 'stop'],
    ['stream-length-no-done', ['cut', ' short'], 'length'],
    ['stream-finish-later-wins', ['x'], 'content_filter'],
    ['stream-tail', ['kept'], 'stop'],
    ['stream-done-nospace', ['a'], 'stop'],
  ])('%s', async (scenario, deltas, finishReason) => {
    const result = await collect(client(scenario).chatStream(ask()));
    expect(result.deltas).toEqual(deltas);
    expect(result.last).toEqual({ done: true, response: { content: deltas.join(''), finishReason } });
  });

  it('reports a reply without a body, and a torn connection as the failure it is', async () => {
    server.define('stream-204', { status: 204, steps: [] });
    const noBody = await failure(collect(client('stream-204').chatStream(ask())));
    expect([noBody.code, noBody.message, noBody.status]).toEqual(['parse', 'Response has no body', 204]);

    const deltas: string[] = [];
    let thrown: unknown;
    try {
      for await (const chunk of client('stream-destroy').chatStream(ask()))
        if (!chunk.done) deltas.push(chunk.delta);
    } catch (error) {
      thrown = error;
    }
    expect(deltas).toEqual(['par', 'tial']);
    expect(thrown).toBeInstanceOf(Error);
    expect(thrown).not.toBeInstanceOf(AiError);
  });
});

describe('cancelling', () => {
  it('mid-stream ends normally with the text so far, "aborted", and the connection closed', async () => {
    const controller = new AbortController();
    const deltas: string[] = [];
    let last: ChatChunk | undefined;
    for await (const chunk of client('stream-hold').chatStream(ask({ signal: controller.signal }))) {
      if (chunk.done) last = chunk;
      else if (deltas.push(chunk.delta) === 3) controller.abort();
    }
    expect(deltas).toEqual(['one', ' two', ' three']);
    expect(last).toEqual({ done: true, response: { content: 'one two three', finishReason: 'aborted' } });
    expect(await server.requests.at(-1)?.closed).toBe(true);
  });

  it('while a read waits: the same ending', async () => {
    const controller = new AbortController();
    const chunks: ChatChunk[] = [];
    for await (const chunk of client('stream-hold').chatStream(ask({ signal: controller.signal }))) {
      chunks.push(chunk);
      if (chunks.length === 3) setTimeout(() => controller.abort(), 20);
    }
    expect(chunks.at(-1)).toEqual({
      done: true,
      response: { content: 'one two three', finishReason: 'aborted' },
    });
  });

  it('before the reply fails with "aborted", for both calls', async () => {
    for (const call of [
      (signal: AbortSignal) => client('hold-head').chat(ask({ signal })),
      (signal: AbortSignal) => collect(client('hold-head').chatStream(ask({ signal }))),
    ]) {
      const controller = new AbortController();
      const pending = call(controller.signal);
      await new Promise((wake) => setTimeout(wake, 30));
      controller.abort();
      const error = await failure(pending);
      expect([error.code, error.message, error.status]).toEqual(['aborted', 'Aborted', undefined]);
    }
  });

  it('a caller that stops reading lets the connection go', async () => {
    for await (const chunk of client('stream-hold').chatStream(ask())) {
      if (!chunk.done) break;
    }
    expect(await server.requests.at(-1)?.closed).toBe(true);
  });
});
