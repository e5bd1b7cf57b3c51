import { childrenOf, nodeOf } from '../../model';
import type { CanvasStore, DragState } from '../editor/canvasStore';
import type { Editor, EditorView } from '../editor/editor';

export const DRAG_THRESHOLD_PX = 6;

/** What a drop reads, at the moment of the release: the store, the layout and the view. */
export interface DragEditor {
  store: Editor['store'];
  view: Pick<EditorView, 'layout' | 'viewport'>;
}

/** The id of the topic box under a window point, if any. */
export type TopicAt = (clientX: number, clientY: number) => string | null;

export interface PointerPoint {
  clientX: number;
  clientY: number;
}

interface Armed {
  nodeId: string;
  startX: number;
  startY: number;
  started: boolean;
  state: DragState | null;
}

/**
 * A topic drag on the canvas: armed by a press, started past 6 px, dropped on release onto the topic under
 * the pointer (as its last child) or at a free position. A cancelled pointer or a lost window ends it
 * without effect.
 */
export class CanvasDrag {
  private armed: Armed | null = null;

  constructor(
    private readonly editor: DragEditor,
    private readonly canvas: CanvasStore,
    private readonly topicAt: TopicAt = (x, y) => topicAtPoint(document, x, y),
  ) {}

  private publish(state: DragState | null): void {
    this.canvas.setState({ dragState: state });
  }

  get isArmed(): boolean {
    return this.armed !== null;
  }

  /** Arms a drag for a primary-button press on a topic other than the main root; tells whether it did. */
  press(nodeId: string, button: number, at: PointerPoint): boolean {
    this.cancel();
    if (button !== 0 || nodeId === this.editor.store.getState().doc.rootId) return false;
    this.armed = { nodeId, startX: at.clientX, startY: at.clientY, started: false, state: null };
    return true;
  }

  move(at: PointerPoint): void {
    const armed = this.armed;
    if (!armed) return;
    if (!armed.started) {
      if (Math.hypot(at.clientX - armed.startX, at.clientY - armed.startY) < DRAG_THRESHOLD_PX) return;
      armed.started = true;
    }
    const under = this.topicAt(at.clientX, at.clientY);
    armed.state = {
      nodeId: armed.nodeId,
      overId: under !== null && under !== armed.nodeId ? under : null,
      pointerScreenX: at.clientX,
      pointerScreenY: at.clientY,
    };
    this.publish(armed.state);
  }

  release(at: PointerPoint): void {
    const armed = this.armed;
    if (!armed) return;
    this.armed = null;
    if (armed.started) {
      try {
        this.drop(armed, at);
      } finally {
        this.publish(null);
      }
    }
  }

  /** Ends the drag without a drop. */
  cancel(): void {
    const armed = this.armed;
    this.armed = null;
    if (armed?.started) this.publish(null);
  }

  private drop(armed: Armed, at: PointerPoint): void {
    const overId = armed.state?.overId ?? null;
    const store = this.editor.store.getState();
    if (overId !== null) {
      const target = nodeOf(store.doc, overId);
      if (target) store.moveNode(armed.nodeId, overId, childrenOf(target).length);
      return;
    }
    const pos = this.editor.view.layout().positions.get(armed.nodeId);
    if (!pos) return;
    const scale = this.editor.view.viewport().scale;
    store.setManualPosition(armed.nodeId, {
      x: pos.x + (at.clientX - armed.startX) / scale,
      y: pos.y + (at.clientY - armed.startY) / scale,
    });
  }
}

/** The topic box under a window point: the nearest enclosing "qv-node" of the hit element. */
export function topicAtPoint(doc: Document, clientX: number, clientY: number): string | null {
  const hit = doc.elementFromPoint(clientX, clientY);
  return hit?.closest('.qv-node')?.getAttribute('data-node-id') ?? null;
}
