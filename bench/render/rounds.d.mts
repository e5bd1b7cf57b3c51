// Types of the round steps of rounds.mjs.
import type { Extent, ReadyCondition, Settled } from './inPage.mjs';

export interface Driver {
  evaluate<A, R>(fn: (arg: A) => R | Promise<R>, arg: A): Promise<R>;
  press(chord: string): Promise<unknown>;
  clickAt(x: number, y: number): Promise<unknown>;
}

export interface ViewMarks {
  viewport: string;
  boxClass: string;
  idAttr: string;
  idPrefix: string;
  root(rootId: string): string;
  topic(id: string): string;
  selected(id: string): string;
  text(id: string): string;
  editing: string;
}

export interface EditFigures {
  selectMs: number;
  renameMs: number;
  addMs: number;
}

export interface GestureFigures {
  median: number;
  p95: number;
  boxesMin: number;
  boxesMax: number;
  added: number;
  removed: number;
}

export interface ViewFigures {
  pan: GestureFigures;
  zoom: GestureFigures;
}

export const PAN_FRAMES: number;
export const WARMUP_FRAMES: number;
export const ADD_CHILD_REPEATS: number;
export const QUIET_MS: number;
export const SETTLE_TIMEOUT_MS: number;
export const OURS: ViewMarks;
export const PEER: ViewMarks;
export const SCALE_ONE: number;

export function quantile(xs: readonly number[], q: number): number;
export function median(xs: readonly number[]): number;
export function settle(
  drv: Driver,
  view: ViewMarks,
  ready?: Partial<Omit<ReadyCondition, 'boxClass'>>,
): Promise<Settled>;
export function firstDrawnMs(drv: Driver, view: ViewMarks, fileAt: number): Promise<number>;
export function gestureFigures(drv: Driver, view: ViewMarks): Promise<ViewFigures>;
export function oursToScaleOne(drv: Driver, rootId: string): Promise<number>;
export function oursViewKeeper(drv: Driver): Promise<() => Promise<void>>;
export function addChildTimes(
  drv: Driver,
  view: ViewMarks,
  rootSelector: string,
  restoreView: () => Promise<unknown>,
  repeats?: number,
): Promise<number>;
export function extentOf(drv: Driver, which: 'ours' | 'peer'): Promise<Extent | null>;
export function editTimes(
  drv: Driver,
  view: ViewMarks,
  ids: readonly string[],
  type: (text: string) => Promise<unknown>,
): Promise<EditFigures>;
