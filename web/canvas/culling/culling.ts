import type { LayoutGeometry } from '../../layout';
import type { Viewport } from '../viewport/viewport';

export const CULLING_THRESHOLD = 500;
export const CULLING_MARGIN_PX = 300;

export interface CullingInput {
  shownIds: readonly string[];
  layout: LayoutGeometry;
  view: Viewport;
  viewportWidth: number;
  viewportHeight: number;
  /** The topic being edited: always drawn, so an edit in progress never loses its box. */
  editingId?: string | null;
}

/**
 * The shown topics whose boxes are drawn: all of them below the threshold, else only those that touch the
 * viewport grown by the margin. The shown order is kept.
 */
export function computeRenderedNodeIds(input: CullingInput): readonly string[] {
  const { shownIds, layout, view, viewportWidth: w, viewportHeight: h, editingId } = input;
  if (shownIds.length < CULLING_THRESHOLD) return shownIds;
  const m = CULLING_MARGIN_PX;
  const left = (-view.tx - m) / view.scale;
  const right = (w - view.tx + m) / view.scale;
  const top = (-view.ty - m) / view.scale;
  const bottom = (h - view.ty + m) / view.scale;
  return shownIds.filter((id) => {
    if (id === editingId) return true;
    const pos = layout.positions.get(id);
    const size = layout.measurements.get(id);
    if (!pos || !size) return true;
    return !(pos.x + size.width < left || pos.x > right || pos.y + size.height < top || pos.y > bottom);
  });
}
