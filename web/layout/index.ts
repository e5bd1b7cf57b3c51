export { computeLayout } from './computeLayout';
export { estimateNodeSize } from './estimateNodeSize';
export { layoutSpacing } from './layoutSpacing';
export type { Bounds, LayoutResult, MeasuredSizes, Size } from './layoutTypes';
