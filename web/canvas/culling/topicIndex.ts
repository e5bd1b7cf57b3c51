import type { LayoutGeometry } from '../../layout';
import type { Connector } from '../connectors/connectorWalk';
import { SpatialGrid, type Rect } from './spatialGrid';

/** Canvas pixels per grid cell: a few boxes wide, so a query touches few cells and few boxes per cell. */
export const GRID_CELL_PX = 512;

/** The shown topics placed in a grid; topics without geometry are always drawn. */
export class TopicIndex {
  private readonly grid: SpatialGrid;
  private readonly placed: number[] = [];
  private readonly unplaced: number[] = [];

  constructor(
    private readonly shownIds: readonly string[],
    layout: LayoutGeometry,
  ) {
    const rects: Rect[] = [];
    shownIds.forEach((id, order) => {
      const pos = layout.positions.get(id);
      const size = layout.measurements.get(id);
      if (!pos || !size) {
        this.unplaced.push(order);
        return;
      }
      this.placed.push(order);
      rects.push({ left: pos.x, top: pos.y, right: pos.x + size.width, bottom: pos.y + size.height });
    });
    this.grid = new SpatialGrid(rects, GRID_CELL_PX);
  }

  /** The ids touching `area`, those without geometry and `keepId`, in shown order. */
  idsIn(area: Rect, keepId?: string | null): string[] {
    const orders = this.grid.query(area).map((i) => this.placed[i]);
    orders.push(...this.unplaced);
    const keep = keepId == null ? -1 : this.shownIds.indexOf(keepId);
    if (keep >= 0 && !orders.includes(keep)) orders.push(keep);
    return orders.sort((a, b) => a - b).map((order) => this.shownIds[order]);
  }
}

/** The connectors in a grid by the rectangles that hold their curves. */
export class ConnectorIndex {
  private readonly grid: SpatialGrid;

  constructor(readonly connectors: readonly Connector[]) {
    this.grid = new SpatialGrid(
      connectors.map((c) => c.box),
      GRID_CELL_PX,
    );
  }

  /** The connectors touching `area`, in drawing order. */
  within(area: Rect): Connector[] {
    return this.grid
      .query(area)
      .sort((a, b) => a - b)
      .map((i) => this.connectors[i]);
  }
}
