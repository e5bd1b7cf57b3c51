export const AI_STAGGER_EVENT = 'qv-ai-stagger';

export interface AiStaggerDetail {
  ids: string[];
}

/** Announces the topics the assistant has just added, in order, so they fade in one after another. */
export function dispatchAiStagger(ids: readonly string[], target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent<AiStaggerDetail>(AI_STAGGER_EVENT, { detail: { ids: [...ids] } }));
}
