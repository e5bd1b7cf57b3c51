import { describe, expect, it } from 'vitest';
import { computeRenderedNodeIds, type CullingInput } from './culling';
import type { LayoutGeometry } from '../../layout';

/** n topics of 100 x 40 in one column from (0, 0), 50 px apart. */
function column(n: number): { ids: string[]; layout: LayoutGeometry } {
  const ids = Array.from({ length: n }, (_, i) => `n${i}`);
  return {
    ids,
    layout: {
      positions: new Map(ids.map((id, i) => [id, { x: 0, y: i * 50 }])),
      measurements: new Map(ids.map((id) => [id, { width: 100, height: 40 }])),
    },
  };
}

function input(n: number, over: Partial<CullingInput> = {}): CullingInput {
  const { ids, layout } = column(n);
  return {
    shownIds: ids,
    layout,
    view: { tx: 0, ty: 0, scale: 1 },
    viewportWidth: 1000,
    viewportHeight: 700,
    ...over,
  };
}

describe('computeRenderedNodeIds', () => {
  it('draws all of 499 shown topics, even far off screen', () => {
    const far = input(499, { view: { tx: 1e6, ty: 1e6, scale: 1 } });
    expect(computeRenderedNodeIds(far)).toHaveLength(499);
  });

  it('from 500 shown topics on, panning far away draws none', () => {
    expect(computeRenderedNodeIds(input(500, { view: { tx: 1e6, ty: 1e6, scale: 1 } }))).toEqual([]);
  });

  it('draws the topics within the viewport grown by 300 screen pixels, in shown order', () => {
    // Visible canvas y from 0 to 700, grown to -300..1000: boxes with y <= 1000.
    const drawn = computeRenderedNodeIds(input(600));
    expect(drawn).toHaveLength(21);
    expect(drawn[0]).toBe('n0');
    expect(drawn[20]).toBe('n20');
  });

  it('a box whose edge lies exactly on the grown edge is drawn; one pixel beyond is not', () => {
    // Bottom grown edge at (700 + 300) / 1 = 1000; box n20 starts at y 1000.
    expect(computeRenderedNodeIds(input(500))).toContain('n20');
    const beyond = input(500, { viewportHeight: 699 });
    expect(computeRenderedNodeIds(beyond)).not.toContain('n20');
    // Left edge: the viewport shifted so that left = (-tx - 300) / s = 100 = the boxes' right edge.
    expect(computeRenderedNodeIds(input(500, { view: { tx: -400, ty: 0, scale: 1 } }))).toHaveLength(21);
    expect(computeRenderedNodeIds(input(500, { view: { tx: -401, ty: 0, scale: 1 } }))).toHaveLength(0);
  });

  it('the margin is in screen pixels, so it shrinks in canvas units as the zoom grows', () => {
    // At scale 2 the grown area is y -150..500 in canvas units: boxes n0..n10.
    expect(computeRenderedNodeIds(input(500, { view: { tx: 0, ty: 0, scale: 2 } }))).toHaveLength(11);
  });

  it('keeps the topic being edited and topics without geometry', () => {
    const base = input(500, { view: { tx: 1e6, ty: 1e6, scale: 1 }, editingId: 'n7' });
    const positions = new Map(base.layout.positions);
    positions.delete('n9');
    expect(computeRenderedNodeIds({ ...base, layout: { ...base.layout, positions } })).toEqual(['n7', 'n9']);
  });
});
