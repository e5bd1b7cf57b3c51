import { describe, expect, it } from 'vitest';
import { CanvasDrag, type DragHost, type DragState } from './canvasDrag';

function setup(under: Record<string, string> = {}) {
  const calls: string[] = [];
  const states: Array<DragState | null> = [];
  const nodes: Record<string, { children: string[] }> = {
    root: { children: ['a', 'b'] },
    a: { children: [] },
    b: { children: ['b1', 'b2'] },
    b1: { children: [] },
    b2: { children: [] },
  };
  const host: DragHost = {
    getRootId: () => 'root',
    getNodes: () => nodes,
    getPosition: (id) => (id in nodes ? { x: 10, y: 20 } : undefined),
    getScale: () => 0.5,
    topicAt: (x, y) => under[`${x},${y}`] ?? null,
    moveNode: (id, parent, index) => calls.push(`move ${id} -> ${parent}@${index}`),
    setManualPosition: (id, p) => calls.push(`place ${id} ${p.x},${p.y}`),
    onDragState: (s) => states.push(s),
  };
  return { drag: new CanvasDrag(host), calls, states, nodes };
}

describe('CanvasDrag', () => {
  it('a press released 5 px away is a click: nothing moves and no drag state appears', () => {
    const { drag, calls, states } = setup();
    drag.press('a', 0, { clientX: 100, clientY: 100 });
    drag.move({ clientX: 103, clientY: 104 });
    drag.release({ clientX: 103, clientY: 104 });
    expect(calls).toEqual([]);
    expect(states).toEqual([]);
  });

  it('a drop on free canvas 100 px right at scale 0.5 moves the topic 200 canvas pixels', () => {
    const { drag, calls, states } = setup();
    drag.press('a', 0, { clientX: 100, clientY: 100 });
    drag.move({ clientX: 106, clientY: 100 });
    expect(states.at(-1)).toEqual({ nodeId: 'a', overId: null, pointerScreenX: 106, pointerScreenY: 100 });
    drag.release({ clientX: 200, clientY: 100 });
    expect(calls).toEqual(['place a 210,20']);
    expect(states.at(-1)).toBeNull();
  });

  it('once past the threshold the drag stays started, even back at the press point', () => {
    const { drag, calls } = setup();
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 0, clientY: 6 });
    drag.move({ clientX: 0, clientY: 0 });
    drag.release({ clientX: 0, clientY: 0 });
    expect(calls).toEqual(['place a 10,20']);
  });

  it('a drop onto another topic makes the dragged one its last child', () => {
    const { drag, calls } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.release({ clientX: 50, clientY: 50 });
    expect(calls).toEqual(['move a -> b@2']);
  });

  it('the latest pointer position decides the target; the topic itself is never its own target', () => {
    const { drag, calls, states } = setup({ '50,50': 'b', '80,80': 'a' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.move({ clientX: 80, clientY: 80 });
    expect(states.at(-1)?.overId).toBeNull();
    drag.release({ clientX: 80, clientY: 80 });
    expect(calls).toEqual(['place a 170,180']);
  });

  it('a target that vanished during the drag changes nothing', () => {
    const { drag, calls, nodes } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    delete (nodes as Record<string, unknown>).b;
    drag.release({ clientX: 50, clientY: 50 });
    expect(calls).toEqual([]);
  });

  it('a free drop of a topic without a layout position changes nothing', () => {
    const { drag, calls } = setup();
    drag.press('gone', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 40, clientY: 0 });
    drag.release({ clientX: 40, clientY: 0 });
    expect(calls).toEqual([]);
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
    const { drag, calls, states } = setup({ '50,50': 'b' });
    drag.press('a', 0, { clientX: 0, clientY: 0 });
    drag.move({ clientX: 50, clientY: 50 });
    drag.cancel();
    expect(states.at(-1)).toBeNull();
    drag.release({ clientX: 50, clientY: 50 });
    drag.move({ clientX: 60, clientY: 60 });
    expect(calls).toEqual([]);
    expect(drag.isArmed).toBe(false);
  });
});
