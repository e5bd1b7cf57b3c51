import { t } from '../../i18n';
import type { ChatClient, ChatChunk } from './chatTypes';

export interface MockClientOptions {
  reply?: string;
}

const PIECE = 4;
const PAUSE_MS = 20;

export function sleep(ms: number): Promise<void> {
  return new Promise((wake) => setTimeout(wake, ms));
}

export function defaultMockReply(): string {
  return t('ai.core.mockReply');
}

/** The reply in pieces of four characters, one every 20 ms, as a service would stream it. */
export async function* streamMockReply(
  reply: string,
  signal?: AbortSignal,
): AsyncGenerator<ChatChunk, void, undefined> {
  // By code point, so no piece holds half of a character.
  const characters = Array.from(reply);
  let sent = '';
  for (let i = 0; i < characters.length; i += PIECE) {
    if (signal?.aborted) {
      yield { done: true, response: { content: sent, finishReason: 'aborted' } };
      return;
    }
    const piece = characters.slice(i, i + PIECE).join('');
    sent += piece;
    yield { done: false, delta: piece };
    await sleep(PAUSE_MS);
  }
  yield { done: true, response: { content: reply, finishReason: 'stop' } };
}

export function createMockClient(options: MockClientOptions = {}): ChatClient {
  const reply = options.reply ?? defaultMockReply();
  return {
    id: 'mock',
    label: t('ai.core.mockLabel'),
    chat: async () => ({ content: reply, finishReason: 'stop' }),
    chatStream: (request) => streamMockReply(reply, request.signal),
    redact: (text) => text,
  };
}
