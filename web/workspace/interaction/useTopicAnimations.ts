import { useEffect, useMemo, useRef, useState } from 'react';
import { staggerIdsOf } from './enterDelays';
import { TopicAnimations, type TopicAnimationHost } from './topicAnimations';

export type AnimationStore = Omit<TopicAnimationHost, 'onLeavingChange' | 'onEnterDelaysChange'>;

/** The three operations keep one identity for the life of the root, so memoised boxes are not redrawn. */
export interface TopicAnimationControls {
  leavingIds: ReadonlySet<string>;
  enterDelays: ReadonlyMap<string, number>;
  deleteWithAnimation: () => void;
  toggleCollapseAnimated: (id: string) => void;
  stagger: (ids: readonly string[]) => void;
}

export const AI_STAGGER_EVENT = 'qv-ai-stagger';

/** Leave and enter animations bound to the store through `store`, whose latest functions are always used. */
export function useTopicAnimations(store: AnimationStore): TopicAnimationControls {
  const [leavingIds, setLeavingIds] = useState<ReadonlySet<string>>(() => new Set());
  const [enterDelays, setEnterDelays] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [animations] = useState(
    () =>
      new TopicAnimations({ ...store, onLeavingChange: setLeavingIds, onEnterDelaysChange: setEnterDelays }),
  );
  useEffect(() => {
    animations.setHost({ ...store, onLeavingChange: setLeavingIds, onEnterDelaysChange: setEnterDelays });
  }, [animations, store]);
  useEffect(() => () => animations.dispose(), [animations]);
  const [actions] = useState(() => ({
    deleteWithAnimation: () => animations.deleteWithAnimation(),
    toggleCollapseAnimated: (id: string) => animations.toggleCollapseAnimated(id),
    stagger: (ids: readonly string[]) => animations.stagger(ids),
  }));
  return useMemo(() => ({ leavingIds, enterDelays, ...actions }), [leavingIds, enterDelays, actions]);
}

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
