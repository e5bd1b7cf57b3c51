import type { Editor } from '../editor/editor';
import type { CanvasStore } from '../editor/canvasStore';
import { AI_STAGGER_STEP_MS, ENTER_DELAYS_KEPT_MS, fanInDelays, staggerDelays } from './enterDelays';
import type { LeavingPicture } from './leavingPicture';
import { childrenOf, collectSubtree, nodeOf, type MapDocument } from '../../model';

/** The topics below the start ids, start ids included, each once; ids in `skip` are left out. */
function subtreeIds(doc: MapDocument, startIds: readonly string[], skip: ReadonlySet<string>): string[] {
  const out = new Set<string>();
  for (const id of startIds) for (const each of collectSubtree(doc, id, skip)) out.add(each);
  return [...out];
}

/**
 * Deletes and collapses that fade out, and fade-in delays after expansions and assistant additions. A delete
 * or collapse changes the map at once, as one undoable step: what leaves is only drawn fading, from a
 * picture taken just before, so every key after it acts on the map as it now is.
 */
export class TopicAnimations {
  private enterDelays = new Map<string, number>();
  private enterResetTimer: unknown = null;

  constructor(
    private readonly editor: Pick<Editor, 'store' | 'timers'>,
    private readonly canvas: CanvasStore,
    private readonly picture: LeavingPicture,
  ) {}

  private get timers() {
    return this.editor.timers;
  }

  deleteWithAnimation(): void {
    const state = this.editor.store.getState();
    const { doc } = state;
    const ids = [...state.selectedIds].filter((id) => id !== doc.rootId && Object.hasOwn(doc.nodes, id));
    if (ids.length === 0) return;
    this.picture.show(doc, subtreeIds(doc, ids, new Set([doc.rootId])));
    state.remove();
  }

  toggleCollapseAnimated(id: string): void {
    const state = this.editor.store.getState();
    const { doc } = state;
    const node = nodeOf(doc, id);
    if (!node) return;
    if (node.collapsed) {
      const delays = fanInDelays(doc.nodes, id);
      this.addEnterDelays(delays, ENTER_DELAYS_KEPT_MS + Math.max(0, ...delays.values()));
    } else {
      const descendants = subtreeIds(doc, childrenOf(node), new Set([id]));
      if (descendants.length > 0) this.picture.show(doc, descendants);
    }
    state.toggleCollapse(id);
  }

  stagger(ids: readonly string[]): void {
    if (ids.length === 0) return;
    this.addEnterDelays(staggerDelays(ids), ENTER_DELAYS_KEPT_MS + (ids.length - 1) * AI_STAGGER_STEP_MS);
  }

  dispose(): void {
    this.picture.dispose();
    if (this.enterResetTimer !== null) this.timers.clearTimeout(this.enterResetTimer);
    this.enterResetTimer = null;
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
