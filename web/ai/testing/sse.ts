// Building blocks of chat-completion replies as a compatible service sends them.

export function deltaEvent(content: string, finishReason: string | null = null): string {
  return `data: ${JSON.stringify({ choices: [{ index: 0, delta: { content }, finish_reason: finishReason }] })}\n\n`;
}

export function finishEvent(finishReason: string): string {
  return `data: ${JSON.stringify({ choices: [{ index: 0, delta: {}, finish_reason: finishReason }] })}\n\n`;
}

export const DONE_EVENT = 'data: [DONE]\n\n';

/** A whole streamed reply: one event per piece, a "stop", then the end marker. */
export function streamedReply(pieces: readonly string[]): string {
  return pieces.map((p) => deltaEvent(p)).join('') + finishEvent('stop') + DONE_EVENT;
}

export function completion(content: string, usage?: { prompt: number; completion: number; total: number }) {
  return {
    id: 'chatcmpl-test',
    object: 'chat.completion',
    choices: [{ index: 0, message: { role: 'assistant', content }, finish_reason: 'stop' }],
    ...(usage
      ? {
          usage: {
            prompt_tokens: usage.prompt,
            completion_tokens: usage.completion,
            total_tokens: usage.total,
          },
        }
      : {}),
  };
}

/** Cuts bytes at the given offsets, which may fall inside a line or inside a character. */
export function splitAt(bytes: Uint8Array, offsets: readonly number[]): Uint8Array[] {
  const cuts = [...new Set(offsets.filter((o) => o > 0 && o < bytes.length))].sort((a, b) => a - b);
  const parts: Uint8Array[] = [];
  let start = 0;
  for (const cut of [...cuts, bytes.length]) {
    parts.push(bytes.subarray(start, cut));
    start = cut;
  }
  return parts;
}
