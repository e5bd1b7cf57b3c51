// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildMap } from '../../layout/testing/buildMap';
import type { Connector } from '../connectors/connectorWalk';
import { createCanvasStore } from '../editor/canvasStore';
import { globalTimers } from '../editor/timers';
import { LeavingLayer } from './leavingPicture';

// r{a{a1}, b}: the boxes and connectors of a, a1 and b are drawn; a1's box is culled away.
const doc = buildMap([
  { id: 'r', parent: null },
  { id: 'a', parent: 'r' },
  { id: 'a1', parent: 'a' },
  { id: 'b', parent: 'r' },
]);

const connector = (parent: string, child: string, depth: number): Connector => ({
  key: `${parent}-${child}`,
  d: `M0 0L${child.length} 1`,
  depth,
  box: { left: 0, top: 0, right: 1, bottom: 1 },
});

/** The canvas as the canvas view draws it: connectors, the picture layer, then the boxes. */
function setup(motionReduced = false) {
  document.body.innerHTML = `<div class="qv-canvas">
    <svg class="qv-connectors" viewBox="0 0 10 10"><g class="qv-connectors__lines"><path d="live"/></g></svg>
    <div class="qv-leaving"></div>
    ${['r', 'a', 'b']
      .map(
        (
          id,
        ) => `<div class="qv-node is-drawn-anew" data-node-id="${id}" style="left: 5px; animation-delay: 24ms">
          <div class="qv-node__text" contenteditable="true">${id}</div></div>`,
      )
      .join('')}</div>`;
  const canvas = createCanvasStore({
    drawnIds: ['r', 'a', 'b'],
    drawnConnectors: [connector('r', 'a', 0), connector('a', 'a1', 1), connector('r', 'b', 0)],
  });
  const layer = new LeavingLayer(canvas, globalTimers, () => motionReduced);
  const el = document.querySelector<HTMLElement>('.qv-leaving')!;
  layer.attach(el);
  const copies = () =>
    [...el.querySelectorAll('.qv-node')].map((box) => ({
      left: box.getAttribute('data-left-id'),
      classes: box.className,
      style: box.getAttribute('style'),
      editable: box.querySelectorAll('[contenteditable]').length,
    }));
  const paths = () =>
    [...el.querySelectorAll('path')].map((p) => `${p.getAttribute('d')} ${p.getAttribute('class')}`);
  return { canvas, layer, el, copies, paths };
}

describe('the leaving picture', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('copies the drawn boxes of the leaving topics and the connectors into them, for 210 ms', () => {
    const f = setup();
    f.layer.show(doc, ['a', 'a1']);
    expect(f.copies()).toEqual([
      { left: 'a', classes: 'qv-node is-leaving', style: 'left: 5px;', editable: 0 },
    ]);
    expect(f.paths()).toEqual(['M0 0L1 1 is-root', 'M0 0L2 1 null']);
    expect(f.el.querySelector('svg')?.getAttribute('class')).toBe('qv-connectors is-leaving');
    // The copies are no topics: nothing that looks boxes up by id finds them.
    expect(document.querySelectorAll('[data-node-id="a"]')).toHaveLength(1);
    vi.advanceTimersByTime(209);
    expect(f.copies()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(f.el.childElementCount).toBe(0);
  });

  it("frames the connectors' copy to the leaving connectors, not the whole layer", () => {
    const f = setup();
    const at = (c: Connector, box: Connector['box']) => ({ ...c, box });
    f.canvas.setState({
      drawnConnectors: [
        at(connector('r', 'a', 0), { left: 100, top: 40, right: 180, bottom: 90 }),
        at(connector('a', 'a1', 1), { left: 180, top: 20, right: 260, bottom: 60 }),
        at(connector('r', 'b', 0), { left: -5000, top: -4000, right: 9000, bottom: 7000 }),
      ],
    });
    f.layer.show(doc, ['a', 'a1']);
    const svg = f.el.querySelector('svg')!;
    expect([svg.getAttribute('viewBox'), svg.getAttribute('width'), svg.getAttribute('height')]).toEqual([
      '92 12 176 86',
      '176',
      '86',
    ]);
    expect([svg.style.left, svg.style.top]).toEqual(['92px', '12px']);
  });

  it('drops a copy as soon as its topic is drawn again, and keeps the others', () => {
    const f = setup();
    f.layer.show(doc, ['a', 'b']);
    f.canvas.setState({ drawnIds: ['r', 'b'] });
    expect(f.copies().map((c) => c.left)).toEqual(['a']);
    expect(f.paths()).toEqual(['M0 0L1 1 is-root']);
  });

  it('draws nothing where motion is reduced, nothing for topics without a drawn box, nothing unattached', () => {
    const reduced = setup(true);
    reduced.layer.show(doc, ['a']);
    expect(reduced.el.childElementCount).toBe(0);

    const culled = setup();
    culled.canvas.setState({ drawnConnectors: [] });
    culled.layer.show(doc, ['a1']);
    expect(culled.el.childElementCount).toBe(0);

    const detached = setup();
    detached.layer.attach(null);
    detached.layer.show(doc, ['a']);
    expect(detached.el.childElementCount).toBe(0);
    detached.layer.attach(detached.el);
    detached.layer.show(doc, ['a']);
    detached.layer.dispose();
    expect(detached.el.childElementCount).toBe(0);
  });
});
