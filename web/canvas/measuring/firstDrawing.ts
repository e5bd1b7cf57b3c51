import type { CanvasStore } from '../editor/canvasStore';
import type { MapDocument } from '../../model';
import type { EditorTimers } from '../editor/timers';

interface DocSide {
  doc: MapDocument;
  history: { undo: readonly unknown[]; redo: readonly unknown[] };
}

/**
 * Whether a store change put another document in place rather than edited the one shown: another document
 * (a tab opened, switched to or closed, a new map), or one loaded afresh with an empty history (a sample, a
 * stress map, a recovery, a snapshot restored). An edit always leaves a step to undo, an undo one to redo.
 */
export function replacesDocument(now: DocSide, before: DocSide): boolean {
  if (now.doc.id !== before.doc.id) return true;
  return (
    now.doc !== before.doc &&
    now.history !== before.history &&
    now.history.undo.length === 0 &&
    now.history.redo.length === 0
  );
}

/**
 * The first drawing of a map put in place. While it lasts, boxes mount without their fade-in (the whole map
 * appears at once), and the boxes' first measuring pass commits their sizes at once, in the frame that mounts
 * them and before it is painted, so the map is shown at its measured layout and no box moves after it
 * appears. It ends with that pass, or two frames after the drawing when no box was measured (nothing
 * mounted), so later boxes fade in and later sizes go through the batch.
 */
export class FirstDrawing {
  private fallback: unknown = null;

  constructor(
    private readonly canvas: CanvasStore,
    private readonly timers: EditorTimers,
    private readonly commitSizes: () => void,
  ) {}

  get active(): boolean {
    return this.canvas.getState().drawingAnew;
  }

  begin(): void {
    this.cancelFallback();
    if (!this.active) this.canvas.setState({ drawingAnew: true });
  }

  /** The drawing is on the page: the next frame measures its boxes, unless none was mounted. */
  drawn(): void {
    if (!this.active || this.fallback !== null) return;
    // Animation frames run before the frame's layout and its measuring: the second one comes after it.
    this.fallback = this.timers.requestAnimationFrame(() => {
      this.fallback = this.timers.requestAnimationFrame(() => {
        this.fallback = null;
        this.end();
      });
    });
  }

  /** The end of a measuring pass over the boxes whose size changed, the first drawing's boxes among them. */
  measured(): void {
    if (!this.active) return;
    this.commitSizes();
    this.end();
  }

  dispose(): void {
    this.cancelFallback();
  }

  private end(): void {
    this.cancelFallback();
    if (this.active) this.canvas.setState({ drawingAnew: false });
  }

  private cancelFallback(): void {
    if (this.fallback === null) return;
    this.timers.cancelAnimationFrame(this.fallback);
    this.fallback = null;
  }
}
