// One run of the assistant: stream the reply, then apply it through the store's actions.
import { t } from '../../i18n';
import { childrenOf, nodeOf } from '../../model/tree';
import type { MapDocument } from '../../model/types';
import { isAiError } from '../client/aiError';
import type { ChatClient } from '../client/chatTypes';
import {
  buildExpandPrompt,
  buildGeneratePrompt,
  buildRewritePrompt,
  buildSummarizePrompt,
  type PromptPair,
} from '../prompts/buildPrompts';
import { cleanReplyText, parseNodeList } from '../prompts/parseReply';
import type { RewriteStyle } from '../prompts/promptTexts';
import { errorMessage } from '../text';

export type AssistMode = 'expand' | 'generate' | 'summarize' | 'rewrite';

export interface AssistStatus {
  kind: 'idle' | 'running' | 'done' | 'error';
  text: string;
}

export const IDLE_STATUS: AssistStatus = { kind: 'idle', text: '' };

export const ASSIST_TEMPERATURE = 0.7;

/** The prompt of a mode for a topic, or null when there is nothing to ask (a blank instruction). */
export function assistPrompt(
  mode: AssistMode,
  doc: MapDocument,
  id: string,
  options: { instruction: string; style: RewriteStyle },
): PromptPair | null {
  switch (mode) {
    case 'expand':
      return buildExpandPrompt(doc, id);
    case 'generate':
      return options.instruction.trim() === ''
        ? null
        : buildGeneratePrompt(doc, id, options.instruction.trim());
    case 'summarize':
      return buildSummarizePrompt(doc, id);
    case 'rewrite':
      return buildRewritePrompt(nodeOf(doc, id)?.text ?? '', options.style);
  }
}

/** Summarize needs children that exist; rewrite needs text. */
export function modeAvailable(mode: AssistMode, doc: MapDocument, id: string): boolean {
  const node = nodeOf(doc, id);
  if (mode === 'summarize') return childrenOf(node).some((child) => nodeOf(doc, child) !== undefined);
  if (mode === 'rewrite') return typeof node?.text === 'string' && node.text !== '';
  return true;
}

export interface AssistRun {
  mode: AssistMode;
  targetId: string;
  prompt: PromptPair;
  model: string;
  client: ChatClient;
  signal: AbortSignal;
  onStatus(status: AssistStatus): void;
  /** The store's actions; they act on the document that is active when the reply ends. */
  aiAddChildren(parentId: string, texts: readonly string[]): string[];
  aiRenameNode(id: string, text: string): void;
  /** The active document as it is when the reply ends. */
  activeDoc(): MapDocument;
  onAdded(ids: readonly string[]): void;
}

function applyReply(run: AssistRun, streamed: string): AssistStatus {
  // Masked before parsing, so an echoed key reaches neither a topic nor the status line.
  const reply = run.client.redact(streamed);
  if (run.mode === 'expand' || run.mode === 'generate') {
    const texts = parseNodeList(reply);
    if (texts.length === 0) return { kind: 'error', text: t('ai.parseError') };
    const ids = run.aiAddChildren(run.targetId, texts);
    run.onAdded(ids);
    return { kind: 'done', text: t('ai.addedChildren', { n: ids.length }) };
  }
  const summary = run.mode === 'summarize';
  const text = cleanReplyText(reply);
  if (text === '') return { kind: 'error', text: t(summary ? 'ai.summaryEmpty' : 'ai.rewriteEmpty') };
  // The action would change nothing, and saying the text was changed would be wrong.
  if (!nodeOf(run.activeDoc(), run.targetId)) return { kind: 'error', text: t('ai.targetGone') };
  run.aiRenameNode(run.targetId, text);
  return { kind: 'done', text: t(summary ? 'ai.updatedText' : 'ai.rewrittenText') };
}

/** Streams the reply into the status and applies it; never rejects. */
export async function runAssist(run: AssistRun): Promise<void> {
  run.onStatus({ kind: 'running', text: '' });
  try {
    let reply = '';
    let finishReason: string | undefined;
    const stream = run.client.chatStream({
      model: run.model,
      messages: [
        { role: 'system', content: run.prompt.system },
        { role: 'user', content: run.prompt.user },
      ],
      temperature: ASSIST_TEMPERATURE,
      signal: run.signal,
    });
    for await (const chunk of stream) {
      if (chunk.done) {
        reply = chunk.response.content;
        finishReason = chunk.response.finishReason;
        break;
      }
      reply += chunk.delta;
      run.onStatus({ kind: 'running', text: run.client.redact(reply) });
    }
    if (finishReason === 'aborted') {
      run.onStatus(IDLE_STATUS);
      return;
    }
    run.onStatus(applyReply(run, reply));
  } catch (error) {
    // A cancellation is known by its code alone: a service's own text may well contain "aborted".
    if (isAiError(error) && error.code === 'aborted') run.onStatus(IDLE_STATUS);
    else run.onStatus({ kind: 'error', text: errorMessage(error) });
  }
}
