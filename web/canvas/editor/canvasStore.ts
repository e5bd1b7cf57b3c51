// The drawn canvas's own state: the view, the measured box sizes, the animations and the drag.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { MeasuredSizes } from '../../layout';
import type { Connector } from '../connectors/connectorWalk';
import { INITIAL_VIEWPORT, type Viewport } from '../viewport/viewport';

/** A topic drag in progress. */
export interface DragState {
  nodeId: string;
  /** The topic under the pointer other than the dragged one. */
  overId: string | null;
  pointerScreenX: number;
  pointerScreenY: number;
}

export interface CanvasState {
  viewport: Viewport;
  measuredSizes: MeasuredSizes;
  /** Topic id -> fade-in delay in milliseconds. */
  enterDelays: ReadonlyMap<string, number>;
  dragState: DragState | null;
  /** The viewport element, once it is drawn. */
  viewportEl: HTMLElement | null;
  /** Its client size as last observed; the window's until it is drawn. */
  viewportSize: { width: number; height: number };
  /** The shown topics whose boxes are drawn, in shown order (see watchDrawnTopics). */
  drawnIds: readonly string[];
  /** The connectors drawn with them. */
  drawnConnectors: readonly Connector[];
  /** A map put in place is being drawn: its boxes appear without their fade-in (see FirstDrawing). */
  drawingAnew: boolean;
  /** An opened map is drawn hidden until its pictures' first copies are made (see preparePictures). */
  picturesPending: boolean;
}

export type CanvasStore = StoreApi<CanvasState>;

function windowSize(): { width: number; height: number } {
  return typeof window === 'undefined'
    ? { width: 0, height: 0 }
    : { width: window.innerWidth, height: window.innerHeight };
}

export function createCanvasStore(initial: Partial<CanvasState> = {}): CanvasStore {
  return createStore<CanvasState>()(() => ({
    viewport: INITIAL_VIEWPORT,
    measuredSizes: new Map(),
    enterDelays: new Map(),
    dragState: null,
    viewportEl: null,
    viewportSize: windowSize(),
    drawnIds: [],
    drawnConnectors: [],
    drawingAnew: true,
    picturesPending: false,
    ...initial,
  }));
}
