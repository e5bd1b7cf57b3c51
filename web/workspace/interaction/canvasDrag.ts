import type { MapNode, Point } from '../../model/types';

export const DRAG_THRESHOLD_PX = 6;

export interface DragState {
  nodeId: string;
  overId: string | null;
  pointerScreenX: number;
  pointerScreenY: number;
}

/** What a drop reads of the current state, at the moment of the release. */
export interface DragHost {
  getRootId(): string;
  getNodes(): Readonly<Record<string, Pick<MapNode, 'children'>>>;
  getPosition(id: string): Point | undefined;
  getScale(): number;
  /** The id of the topic box under a window point, if any. */
  topicAt(clientX: number, clientY: number): string | null;
  moveNode(id: string, parentId: string, index: number): void;
  setManualPosition(id: string, position: Point): void;
  onDragState(state: DragState | null): void;
}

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

  constructor(private host: DragHost) {}

  /** Swaps in the host of the latest drawing; a drag in progress carries on with it. */
  setHost(host: DragHost): void {
    this.host = host;
  }

  get isArmed(): boolean {
    return this.armed !== null;
  }

  /** Arms a drag for a primary-button press on a topic other than the main root; tells whether it did. */
  press(nodeId: string, button: number, at: PointerPoint): boolean {
    this.cancel();
    if (button !== 0 || nodeId === this.host.getRootId()) return false;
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
    const under = this.host.topicAt(at.clientX, at.clientY);
    armed.state = {
      nodeId: armed.nodeId,
      overId: under !== null && under !== armed.nodeId ? under : null,
      pointerScreenX: at.clientX,
      pointerScreenY: at.clientY,
    };
    this.host.onDragState(armed.state);
  }

  release(at: PointerPoint): void {
    const armed = this.armed;
    if (!armed) return;
    this.armed = null;
    if (armed.started) {
      try {
        this.drop(armed, at);
      } finally {
        this.host.onDragState(null);
      }
    }
  }

  /** Ends the drag without a drop. */
  cancel(): void {
    const armed = this.armed;
    this.armed = null;
    if (armed?.started) this.host.onDragState(null);
  }

  private drop(armed: Armed, at: PointerPoint): void {
    const overId = armed.state?.overId ?? null;
    if (overId !== null) {
      const nodes = this.host.getNodes();
      if (Object.hasOwn(nodes, overId))
        this.host.moveNode(armed.nodeId, overId, nodes[overId].children.length);
      return;
    }
    const pos = this.host.getPosition(armed.nodeId);
    if (!pos) return;
    const scale = this.host.getScale();
    this.host.setManualPosition(armed.nodeId, {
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
