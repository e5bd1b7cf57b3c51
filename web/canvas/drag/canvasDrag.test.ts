import { describe, expect, it } from 'vitest';
import type { LayoutResult } from '../../layout';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore } from '../../model';
import { createCanvasStore, type DragState } from '../editor/canvasStore';
import { CanvasDrag } from './canvasDrag';

/** root{a, b{b1, b2}} on a real store; every laid-out topic at (10, 20), the view at scale 0.5. */
function setup(under: Record<string, string> = {}) {
  const store = createDocStore(
    buildMap([
      { id: 'root', parent: null },
      { id: 'a', parent: 'root' },
      { id: 'b', parent: 'root' },
      { id: 'b1', parent: 'b' },
      { id: 'b2', parent: 'b' },
    ]),
  );
  const ids = ['root', 'a', 'b', 'b1', 'b2'];
  const layout = {
    positions: new Map(ids.map((id) => [id, { x: 10, y: 20 }])),
    measurements: new Map(),
    bbox: { minX: 0, minY: 0, maxX: 0, maxY: 0 },
  } as LayoutResult;
  const view = { layout: () => layout, viewport: () => ({ tx: 0, ty: 0, scale: 0.5 }) };
  const canvas = createCanvasStore();
  const states: Array<DragState | null> = [];
  canvas.subscribe((s) => states.push(s.dragState));
  const drag = new CanvasDrag({ store, view }, canvas, (x, y) => under[`${x},${y}`] ?? null);
  const node = (id: string) => store.getState().doc.nodes[id];
  const steps = () => store.getState().history.undo.map((entry) => entry.kind);
  return { drag, states, store, node, steps };
}

describe('CanvasDrag', () => {
  it('a press released 5 px away is a click: nothing moves and no drag state appears', () => {
    const { drag, states, steps } = setup();
    drag.press('a', 0, { clientX: 100, clientY: 100 });
    drag.move({ clientX: 103, clientY: 104 });
    drag.release({ clientX: 103, clientY: 104 });
    expect(steps()).toEqual([]);
    expect(states).toEqual([]);
  });

  it('a drop on free canvas 100 px right at scale 0.5 moves the topic 200 canvas pixels', () => {
    const { drag, states, node, steps } = setup();
    drag.press('a', 0, { clientX: 100, clientY: 100 });
    drag.move({ clientX: 106, clientY: 100 });
    expect(states.at(-1)).toEqual({ nodeId: 'a', overId: null, pointerScreenX: 106, pointerScreenY: 100 });
    drag.release({ clientX: 200, clientY: 100 });
    expect(node('a').manualPosition).toEqual({ x: 210, y: 20 });
    expect(steps()).toEqual(['manualPosition']);
    expect(states.at(-1)).toBeNull();
  });

  it('once past the threshold the drag stays started, even back at the press point', () => {
    const { drag, node } = setup();
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 0, clientY: 6 });
    drag.move({ clientX: 0, clientY: 0 });
    drag.release({ clientX: 0, clientY: 0 });
    expect(node('a').manualPosition).toEqual({ x: 10, y: 20 });
  });

  it('a drop onto another topic makes the dragged one its last child', () => {
    const { drag, node } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.release({ clientX: 50, clientY: 50 });
    expect(node('a').parentId).toBe('b');
    expect(node('b').children).toEqual(['b1', 'b2', 'a']);
  });

  it('the latest pointer position decides the target; the topic itself is never its own target', () => {
    const { drag, states, node } = setup({ '50,50': 'b', '80,80': 'a' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.move({ clientX: 80, clientY: 80 });
    expect(states.at(-1)?.overId).toBeNull();
    drag.release({ clientX: 80, clientY: 80 });
    expect(node('a').parentId).toBe('root');
    expect(node('a').manualPosition).toEqual({ x: 170, y: 180 });
  });

  it('a target that vanished during the drag changes nothing', () => {
    const { drag, store, node, steps } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    store.getState().remove('b');
    drag.release({ clientX: 50, clientY: 50 });
    expect(steps()).toEqual(['remove']);
    expect(node('a').parentId).toBe('root');
  });

  it('a free drop of a topic without a layout position changes nothing', () => {
    const { drag, steps } = setup();
    drag.press('gone', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 40, clientY: 0 });
    drag.release({ clientX: 40, clientY: 0 });
    expect(steps()).toEqual([]);
  });

  it('only a primary press on a topic other than the main root arms a drag', () => {
    const { drag } = setup();
    expect(drag.press('root', 0, { clientX: 0, clientY: 0 })).toBe(false);
    expect(drag.press('a', 1, { clientX: 0, clientY: 0 })).toBe(false);
    expect(drag.press('a', 2, { clientX: 0, clientY: 0 })).toBe(false);
    expect(drag.isArmed).toBe(false);
    expect(drag.press('a', 0, { clientX: 0, clientY: 0 })).toBe(true);
  });

  it('a cancelled pointer or a lost window ends a started drag without effect', () => {
    const { drag, states, steps } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.cancel();
    expect(states.at(-1)).toBeNull();
    drag.release({ clientX: 50, clientY: 50 });
    drag.move({ clientX: 60, clientY: 60 });
    expect(steps()).toEqual([]);
    expect(drag.isArmed).toBe(false);
  });
});
