import type { Point } from '../model/types';

export interface Size {
  width: number;
  height: number;
}

export interface Bounds {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

export interface LayoutResult {
  /** Top-left corner of every laid-out topic. */
  positions: Map<string, Point>;
  /** Size assumed for every topic: the measured one, else the estimate. */
  measurements: Map<string, Size>;
  /** Box around every shown topic; all zeros when the document has no main root. */
  bbox: Bounds;
}

export type MeasuredSizes = ReadonlyMap<string, Size>;

/** The part of a layout that spatial navigation and culling read. */
export interface LayoutGeometry {
  positions: ReadonlyMap<string, Point>;
  measurements: ReadonlyMap<string, Size>;
}
