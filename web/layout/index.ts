export { computeLayout } from './computeLayout';
export { estimateNodeSize } from './estimateNodeSize';
export { layoutSpacing } from './layoutSpacing';
export type { Bounds, LayoutGeometry, LayoutResult, MeasuredSizes, Size } from './layoutTypes';
export { edgeAnchors, edgePath, type EdgeAnchors, type EdgeSide } from './edgeGeometry';
export { getPalette, hexToRgba, palettePresets, resolveNodeColor, type Palette } from './palettes';
