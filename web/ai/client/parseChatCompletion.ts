import type { ChatResponse, ChatUsage } from './chatTypes';

function field(value: unknown, name: string): unknown {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>)[name] : undefined;
}

/** The first choice of a list, or nothing; services may send null in place of any member. */
export function firstChoice(reply: unknown): unknown {
  const choices = field(reply, 'choices');
  return Array.isArray(choices) ? choices[0] : undefined;
}

export function parseChatCompletion(reply: unknown): ChatResponse {
  const choice = firstChoice(reply);
  const content = field(field(choice, 'message'), 'content');
  const finish = field(choice, 'finish_reason');
  const response: ChatResponse = { content: typeof content === 'string' ? content : '' };
  if (typeof finish === 'string') response.finishReason = finish;
  const usage = field(reply, 'usage');
  if (typeof usage === 'object' && usage !== null) {
    const counts: ChatUsage = {};
    const take = (from: string, to: keyof ChatUsage) => {
      const value = field(usage, from);
      if (typeof value === 'number') counts[to] = value;
    };
    take('prompt_tokens', 'promptTokens');
    take('completion_tokens', 'completionTokens');
    take('total_tokens', 'totalTokens');
    response.usage = counts;
  }
  return response;
}
