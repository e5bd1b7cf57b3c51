// Types of the in-page functions of inPage.mjs.
export interface ReadyCondition {
  boxClass: string;
  atLeast?: number;
  activeTabTitle?: string;
}

export interface Settled {
  settledAt: number;
  /** -1 when no file reached the page since the last reset. */
  fileAt: number;
  boxes: number;
}

export interface WheelRun {
  frames: number[];
  boxesMin: number;
  boxesMax: number;
  added: number;
  removed: number;
}

export interface Geometry {
  viewport: { x: number; y: number; width: number; height: number };
  box: { x: number; y: number } | null;
}

export interface Extent {
  width: number;
  height: number;
}

export function installChangeProbe(ignore: string | null): void;
export function resetFileStamp(): void;
export function armChosenPathStamp(path: string): void;
export function waitSettled(arg: {
  ready: ReadyCondition;
  quietMs: number;
  timeoutMs: number;
}): Promise<Settled>;
export function wheelFrames(arg: {
  target: string;
  kind: 'pan' | 'zoom';
  frames: number;
  boxClass: string;
}): Promise<WheelRun>;
export function wheelAt(arg: {
  target: string;
  x: number;
  y: number;
  zoomSteps: number;
  dx: number;
  dy: number;
}): Promise<void>;
export function geometry(arg: { viewport: string; box: string }): Geometry;
export function armKeyToNewBox(arg: { boxClass: string }): void;
export function keyToNewBoxResult(arg: { timeoutMs: number }): Promise<number>;
export function canvasView(): { tx: number; ty: number; scale: number } | null;
export function boxSizes(arg: {
  boxClass: string;
  attr: string;
  prefix: string;
}): Record<string, [number, number]>;
export function mapExtent(arg: { which: 'ours' | 'peer' }): Extent | null;
export function firstDrawnAt(arg: { viewport: string; boxClass: string }): {
  /** -1 when no box in the viewport was drawn since the probe was armed. */
  at: number;
  boxes: number;
  /** Boxes in the viewport the probe saw no drawing of. */
  unknown: number;
};
export function startOpenTimeline(arg: { areas: string[] }): void;
export function openTimeline(): string;

export function armInputToShown(arg: {
  event: 'keydown' | 'pointerdown';
  selector: string;
  text?: string | null;
  absent?: string | null;
}): void;
export function boxCentre(arg: { selector: string; viewport: string }): { x: number; y: number } | null;
