import type { MapNode } from '../../model/types';
import { AI_STAGGER_STEP_MS, ENTER_DELAYS_KEPT_MS, fanInDelays, staggerDelays } from './enterDelays';
import { collectSubtreeIds } from './subtree';
import { globalTimers, type TimerApi } from './timers';

export const LEAVE_ANIMATION_MS = 210;

/** What the animations read of the current document and selection, at the moment they act. */
export interface AnimatedDoc {
  rootId: string;
  nodes: Readonly<Record<string, Pick<MapNode, 'children' | 'collapsed'>>>;
}

export interface TopicAnimationHost {
  getDoc(): AnimatedDoc;
  getSelectedIds(): readonly string[];
  selectMany(ids: string[]): void;
  /** Removes the selected topics with their subtrees in one undoable step. */
  remove(): void;
  toggleCollapse(id: string): void;
  onLeavingChange(leaving: ReadonlySet<string>): void;
  onEnterDelaysChange(delays: ReadonlyMap<string, number>): void;
}

/**
 * Leave animations before deletes and collapses, and fade-in delays after expansions and assistant additions.
 * The timers read the host's state when they fire, so they act only on what is still there.
 */
export class TopicAnimations {
  /** How many running leave animations hold each id, so overlapping ones do not cut each other short. */
  private leaving = new Map<string, number>();
  private leaveTimers = new Set<unknown>();
  private enterDelays = new Map<string, number>();
  private enterResetTimer: unknown = null;

  constructor(
    private host: TopicAnimationHost,
    private readonly timers: TimerApi = globalTimers,
  ) {}

  /** Swaps in the host of the latest drawing; running timers use it when they fire. */
  setHost(host: TopicAnimationHost): void {
    this.host = host;
  }

  deleteWithAnimation(): void {
    const doc = this.host.getDoc();
    const ids = this.host.getSelectedIds().filter((id) => id !== doc.rootId && Object.hasOwn(doc.nodes, id));
    if (ids.length === 0) return;
    const fading = collectSubtreeIds(doc.nodes, ids);
    this.afterLeave(fading, () => {
      const now = this.host.getDoc();
      const survivors = ids.filter((id) => Object.hasOwn(now.nodes, id));
      if (survivors.length === 0) return;
      this.host.selectMany(survivors);
      this.host.remove();
    });
  }

  toggleCollapseAnimated(id: string): void {
    const { nodes } = this.host.getDoc();
    if (!Object.hasOwn(nodes, id)) return;
    const node = nodes[id];
    if (node.collapsed) {
      const delays = fanInDelays(nodes, id);
      this.addEnterDelays(delays, ENTER_DELAYS_KEPT_MS + Math.max(0, ...delays.values()));
      this.host.toggleCollapse(id);
      return;
    }
    const descendants = collectSubtreeIds(nodes, node.children);
    if (descendants.length === 0) {
      this.host.toggleCollapse(id);
      return;
    }
    this.afterLeave(descendants, () => {
      const now = this.host.getDoc().nodes;
      if (Object.hasOwn(now, id) && !now[id].collapsed) this.host.toggleCollapse(id);
    });
  }

  stagger(ids: readonly string[]): void {
    if (ids.length === 0) return;
    this.addEnterDelays(staggerDelays(ids), ENTER_DELAYS_KEPT_MS + (ids.length - 1) * AI_STAGGER_STEP_MS);
  }

  dispose(): void {
    for (const timer of this.leaveTimers) this.timers.clearTimeout(timer);
    this.leaveTimers.clear();
    if (this.enterResetTimer !== null) this.timers.clearTimeout(this.enterResetTimer);
    this.enterResetTimer = null;
  }

  private afterLeave(ids: readonly string[], then: () => void): void {
    for (const id of ids) this.leaving.set(id, (this.leaving.get(id) ?? 0) + 1);
    this.publishLeaving();
    const timer = this.timers.setTimeout(() => {
      this.leaveTimers.delete(timer);
      try {
        then();
      } finally {
        for (const id of ids) {
          const left = (this.leaving.get(id) ?? 1) - 1;
          if (left > 0) this.leaving.set(id, left);
          else this.leaving.delete(id);
        }
        this.publishLeaving();
      }
    }, LEAVE_ANIMATION_MS);
    this.leaveTimers.add(timer);
  }

  private publishLeaving(): void {
    this.host.onLeavingChange(new Set(this.leaving.keys()));
  }

  /** The reset timer is shared: restarting it moves the clearing of every delay, older ones too. */
  private addEnterDelays(delays: ReadonlyMap<string, number>, keepMs: number): void {
    if (delays.size > 0) {
      this.enterDelays = new Map([...this.enterDelays, ...delays]);
      this.host.onEnterDelaysChange(this.enterDelays);
    }
    if (this.enterResetTimer !== null) this.timers.clearTimeout(this.enterResetTimer);
    this.enterResetTimer = this.timers.setTimeout(() => {
      this.enterResetTimer = null;
      this.enterDelays = new Map();
      this.host.onEnterDelaysChange(this.enterDelays);
    }, keepMs);
  }
}
