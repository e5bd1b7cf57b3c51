export { computeLayout } from './computeLayout';
export { estimateNodeSize } from './estimateNodeSize';
export { layoutSpacing } from './layoutSpacing';
export type { Bounds, LayoutResult, MeasuredSizes, Size } from './layoutTypes';
export { edgeAnchors, edgePath, type EdgeAnchors, type EdgeSide } from './edgeGeometry';
export {
  applyPaletteVars,
  getPalette,
  hexToRgba,
  palettePresets,
  resolveNodeColor,
  type Palette,
} from './palettes';
