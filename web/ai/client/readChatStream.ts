import { t } from '../../i18n';
import { AiError } from './aiError';
import type { ChatChunk } from './chatTypes';
import { firstChoice } from './parseChatCompletion';

type LineEvent = { kind: 'done' } | { kind: 'data'; delta: string; finishReason?: string } | null;

function field(value: unknown, name: string): unknown {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>)[name] : undefined;
}

/** One line of the event stream; lines other than data lines, and data that is not understood, give null. */
export function readStreamLine(rawLine: string): LineEvent {
  const line = (rawLine.endsWith('\r') ? rawLine.slice(0, -1) : rawLine).trim();
  if (!line.startsWith('data:')) return null;
  const payload = line.slice(5).trim();
  if (payload === '[DONE]') return { kind: 'done' };
  let value: unknown;
  try {
    value = JSON.parse(payload);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const choice = firstChoice(value);
  const content = field(field(choice, 'delta'), 'content');
  const finish = field(choice, 'finish_reason');
  const event: LineEvent = { kind: 'data', delta: typeof content === 'string' ? content : '' };
  if (typeof finish === 'string') event.finishReason = finish;
  return event;
}

function last(content: string, finishReason: string): ChatChunk {
  return { done: true, response: { content, finishReason } };
}

/**
 * The reply's server-sent events as chunks. A signal that fires while the reply is read ends the
 * sequence normally, with the text so far and the finish reason "aborted".
 */
export async function* readChatStream(
  response: Response,
  signal?: AbortSignal,
): AsyncGenerator<ChatChunk, void, undefined> {
  if (!response.body) throw new AiError('parse', t('ai.core.noBody'), response.status);
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  let content = '';
  let finishReason: string | undefined;
  let drained = false;
  try {
    for (;;) {
      if (signal?.aborted) {
        yield last(content, 'aborted');
        return;
      }
      let read: ReadableStreamReadResult<Uint8Array>;
      try {
        read = await reader.read();
      } catch (error) {
        if (signal?.aborted) {
          yield last(content, 'aborted');
          return;
        }
        throw error;
      }
      if (read.done) {
        drained = true;
        break;
      }
      buffer += decoder.decode(read.value, { stream: true });
      let start = 0;
      for (let end = buffer.indexOf('\n'); end !== -1; end = buffer.indexOf('\n', start)) {
        const event = readStreamLine(buffer.slice(start, end));
        start = end + 1;
        if (!event) continue;
        if (event.kind === 'done') {
          yield last(content, finishReason ?? 'stop');
          return;
        }
        if (event.finishReason !== undefined) finishReason = event.finishReason;
        if (event.delta) {
          content += event.delta;
          yield { done: false, delta: event.delta };
        }
      }
      if (start > 0) buffer = buffer.slice(start);
    }
    // A last line without its line feed is not an event.
    yield last(content, finishReason ?? 'stop');
  } finally {
    // Ended early (done, aborted, or the caller stopped): let the connection go, not just the lock.
    if (!drained) await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
