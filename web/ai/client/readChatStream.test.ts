// @vitest-environment node
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { splitAt, streamedReply } from '../testing/sse';
import type { ChatChunk } from './chatTypes';
import { readChatStream, readStreamLine } from './readChatStream';

/** A real response whose body arrives in exactly these pieces. */
function responseOf(parts: readonly Uint8Array[]): Response {
  let next = 0;
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (next < parts.length) controller.enqueue(parts[next++]);
      else controller.close();
    },
  });
  return new Response(body, { status: 200 });
}

async function read(parts: readonly Uint8Array[]): Promise<ChatChunk[]> {
  const chunks: ChatChunk[] = [];
  for await (const chunk of readChatStream(responseOf(parts))) chunks.push(chunk);
  return chunks;
}

const pieces = ['思维', '导图 🧠', '，é\u0301', ' ok'];
const bytes = new TextEncoder().encode(streamedReply(pieces));

describe('the event-stream reader', () => {
  it('gives the same deltas however the bytes are cut, also inside a character', async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.uniqueArray(fc.integer({ min: 1, max: bytes.length - 1 }), { maxLength: 40 }),
        async (cuts) => {
          const chunks = await read(splitAt(bytes, cuts));
          expect(chunks.filter((c) => !c.done).map((c) => (c.done ? '' : c.delta))).toEqual(pieces);
          expect(chunks.at(-1)).toEqual({
            done: true,
            response: { content: pieces.join(''), finishReason: 'stop' },
          });
        },
      ),
      { numRuns: 150 },
    );
  });

  it('reads every line on its own: data lines of one event are not joined', async () => {
    const text =
      'data: {"choices":[{"delta":{"content":"a"}}]}\ndata: {"choices":[{"delta":{"content":"b"}}]}\n\n';
    const chunks = await read([new TextEncoder().encode(text)]);
    expect(chunks.map((c) => (c.done ? c.response.content : c.delta))).toEqual(['a', 'b', 'ab']);
  });

  it.each<[string, ReturnType<typeof readStreamLine>]>([
    ['data: [DONE]', { kind: 'done' }],
    ['data:[DONE]\r', { kind: 'done' }],
    ['  data:  [DONE]  ', { kind: 'done' }],
    ['data: null', null],
    ['data: nope', null],
    ['data: 5', null],
    ['event: done', null],
    [': data: [DONE]', null],
    ['', null],
    ['data: {}', { kind: 'data', delta: '' }],
    [
      'data: {"choices":[{"finish_reason":"stop","delta":null}]}',
      { kind: 'data', delta: '', finishReason: 'stop' },
    ],
    ['data: {"choices":[{"delta":{"content":" x "}}]}\r', { kind: 'data', delta: ' x ' }],
  ])('reads %j', (line, event) => {
    expect(readStreamLine(line)).toEqual(event);
  });
});
