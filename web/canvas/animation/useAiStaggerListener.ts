import { useEffect, useRef } from 'react';
import { staggerIdsOf } from './enterDelays';

export const AI_STAGGER_EVENT = 'qv-ai-stagger';

/** Listens for the assistant's "qv-ai-stagger" window event while `enabled`. */
export function useAiStaggerListener(stagger: (ids: readonly string[]) => void, enabled = true): void {
  const latest = useRef(stagger);
  useEffect(() => {
    latest.current = stagger;
  });
  useEffect(() => {
    if (!enabled) return undefined;
    const onStagger = (event: Event) => {
      const ids = staggerIdsOf((event as CustomEvent<unknown>).detail);
      if (ids) latest.current(ids);
    };
    window.addEventListener(AI_STAGGER_EVENT, onStagger);
    return () => window.removeEventListener(AI_STAGGER_EVENT, onStagger);
  }, [enabled]);
}
