import type { Editor } from '../editor/editor';
import type { CanvasStore } from '../editor/canvasStore';
import { AI_STAGGER_STEP_MS, ENTER_DELAYS_KEPT_MS, fanInDelays, staggerDelays } from './enterDelays';
import { childrenOf, collectSubtree, nodeOf, type MapDocument } from '../../model';

export const LEAVE_ANIMATION_MS = 210;

/** The topics below the start ids, start ids included, each once; ids in `skip` are left out. */
function subtreeIds(doc: MapDocument, startIds: readonly string[], skip: ReadonlySet<string>): string[] {
  const out = new Set<string>();
  for (const id of startIds) for (const each of collectSubtree(doc, id, skip)) out.add(each);
  return [...out];
}

/**
 * Leave animations before deletes and collapses, and fade-in delays after expansions and assistant additions,
 * published on the canvas state. The timers read the store when they fire, so they act only on what is
 * still there.
 */
export class TopicAnimations {
  /** How many running leave animations hold each id, so overlapping ones do not cut each other short. */
  private leaving = new Map<string, number>();
  private leaveTimers = new Set<unknown>();
  private enterDelays = new Map<string, number>();
  private enterResetTimer: unknown = null;

  constructor(
    private readonly editor: Pick<Editor, 'store' | 'timers'>,
    private readonly canvas: CanvasStore,
  ) {}

  private get timers() {
    return this.editor.timers;
  }

  private doc() {
    return this.editor.store.getState().doc;
  }

  deleteWithAnimation(): void {
    const doc = this.doc();
    const ids = [...this.editor.store.getState().selectedIds].filter(
      (id) => id !== doc.rootId && Object.hasOwn(doc.nodes, id),
    );
    if (ids.length === 0) return;
    const fading = subtreeIds(doc, ids, new Set([doc.rootId]));
    this.afterLeave(fading, () => {
      const now = this.doc();
      const survivors = ids.filter((id) => Object.hasOwn(now.nodes, id));
      if (survivors.length === 0) return;
      const store = this.editor.store.getState();
      store.selectMany(survivors);
      store.remove();
    });
  }

  toggleCollapseAnimated(id: string): void {
    const doc = this.doc();
    const node = nodeOf(doc, id);
    if (!node) return;
    const { nodes } = doc;
    if (node.collapsed) {
      const delays = fanInDelays(nodes, id);
      this.addEnterDelays(delays, ENTER_DELAYS_KEPT_MS + Math.max(0, ...delays.values()));
      this.editor.store.getState().toggleCollapse(id);
      return;
    }
    const descendants = subtreeIds(doc, childrenOf(node), new Set([id]));
    if (descendants.length === 0) {
      this.editor.store.getState().toggleCollapse(id);
      return;
    }
    this.afterLeave(descendants, () => {
      const now = this.doc().nodes;
      if (Object.hasOwn(now, id) && !now[id].collapsed) this.editor.store.getState().toggleCollapse(id);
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
    this.canvas.setState({ leavingIds: new Set(this.leaving.keys()) });
  }

  /** The reset timer is shared: restarting it moves the clearing of every delay, older ones too. */
  private addEnterDelays(delays: ReadonlyMap<string, number>, keepMs: number): void {
    if (delays.size > 0) {
      this.enterDelays = new Map([...this.enterDelays, ...delays]);
      this.canvas.setState({ enterDelays: this.enterDelays });
    }
    if (this.enterResetTimer !== null) this.timers.clearTimeout(this.enterResetTimer);
    this.enterResetTimer = this.timers.setTimeout(() => {
      this.enterResetTimer = null;
      this.enterDelays = new Map();
      this.canvas.setState({ enterDelays: this.enterDelays });
    }, keepMs);
  }
}
