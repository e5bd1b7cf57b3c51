import { nodeOf } from '../../model/tree';
import type { MapDocument } from '../../model/types';
import {
  EXPAND_TEXTS,
  GENERATE_TEXTS,
  LIST_SEPARATOR,
  MIND_MAP_SYSTEM_PROMPT,
  PATH_SEPARATOR,
  REWRITE_SYSTEM_PROMPT,
  SUMMARIZE_ASK,
  SUMMARIZE_SYSTEM_PROMPT,
  rewriteAsk,
  type RewriteStyle,
} from './promptTexts';
import { ancestorTexts, childTexts, siblingTexts, subtreeOutline, textOf } from './topicContext';

export interface PromptPair {
  system: string;
  user: string;
}

function pathLine(label: string, ancestors: readonly string[], text: string): string {
  return ancestors.length > 0 ? `\n${label}${ancestors.join(PATH_SEPARATOR)}${PATH_SEPARATOR}${text}` : '';
}

function listLine(label: string, texts: readonly string[]): string {
  return texts.length > 0 ? `\n${label}${texts.join(LIST_SEPARATOR)}` : '';
}

export function buildExpandPrompt(doc: MapDocument, id: string): PromptPair {
  const node = nodeOf(doc, id);
  const text = textOf(node);
  const user =
    EXPAND_TEXTS.ask(text) +
    pathLine(EXPAND_TEXTS.path, ancestorTexts(doc, id), text) +
    listLine(EXPAND_TEXTS.siblings, node ? siblingTexts(doc, node) : []) +
    listLine(EXPAND_TEXTS.children, childTexts(doc, id)) +
    `\n\n${EXPAND_TEXTS.example}`;
  return { system: MIND_MAP_SYSTEM_PROMPT, user };
}

export function buildGeneratePrompt(doc: MapDocument, id: string, instruction: string): PromptPair {
  const text = textOf(nodeOf(doc, id));
  const user =
    GENERATE_TEXTS.current(text) +
    pathLine(GENERATE_TEXTS.path, ancestorTexts(doc, id), text) +
    `\n\n${GENERATE_TEXTS.instruction}${instruction.trim()}` +
    `\n\n${GENERATE_TEXTS.example}`;
  return { system: MIND_MAP_SYSTEM_PROMPT, user };
}

export function buildSummarizePrompt(doc: MapDocument, id: string): PromptPair {
  return { system: SUMMARIZE_SYSTEM_PROMPT, user: `${SUMMARIZE_ASK}\n\n${subtreeOutline(doc, id, 3)}` };
}

export function buildRewritePrompt(text: string, style: RewriteStyle): PromptPair {
  return { system: REWRITE_SYSTEM_PROMPT, user: rewriteAsk(style, text) };
}
