export interface ChatMessage {
  role: 'system' | 'user' | 'assistant';
  content: string;
}

export interface ChatRequest {
  /** May be empty: the client then falls back to its provider's model. */
  model: string;
  messages: readonly ChatMessage[];
  temperature?: number;
  maxTokens?: number;
  signal?: AbortSignal;
}

export interface ChatUsage {
  promptTokens?: number;
  completionTokens?: number;
  totalTokens?: number;
}

export interface ChatResponse {
  content: string;
  finishReason?: string;
  usage?: ChatUsage;
}

export type ChatChunk = { done: false; delta: string } | { done: true; response: ChatResponse };

export interface ChatClient {
  id: string;
  label: string;
  chat(request: ChatRequest): Promise<ChatResponse>;
  chatStream(request: ChatRequest): AsyncGenerator<ChatChunk, void, undefined>;
  /** A reply's text as it may be shown or kept: a service may echo the key it was sent. */
  redact(text: string): string;
}
