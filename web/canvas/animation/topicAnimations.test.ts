import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildMap, type TopicSpec } from '../../layout/testing/buildMap';
import { createDocStore, type MapDocument } from '../../model';
import { createCanvasStore } from '../editor/canvasStore';
import { globalTimers } from '../editor/timers';
import { staggerIdsOf } from './enterDelays';
import type { LeavingPicture } from './leavingPicture';
import { TopicAnimations } from './topicAnimations';

// root{a{a1{a11}, a2}, b}
function tree(extra: Partial<Record<string, Partial<TopicSpec>>> = {}): MapDocument {
  const topics: TopicSpec[] = [
    { id: 'root', parent: null },
    { id: 'a', parent: 'root' },
    { id: 'a1', parent: 'a' },
    { id: 'a11', parent: 'a1' },
    { id: 'a2', parent: 'a' },
    { id: 'b', parent: 'root' },
  ];
  return buildMap(topics.map((t) => ({ ...t, ...extra[t.id] })));
}

/** The animations on a real store and canvas state; the picture records what it was asked to show. */
function setup(doc: MapDocument, selected: string[] = []) {
  const store = createDocStore(doc);
  store.getState().selectMany(selected);
  const canvas = createCanvasStore();
  const pictured: string[][] = [];
  let disposed = false;
  const picture: LeavingPicture = {
    show: (_doc, ids) => pictured.push([...ids].sort()),
    dispose: () => (disposed = true),
  };
  const anim = new TopicAnimations({ store, timers: globalTimers }, canvas, picture);
  return {
    store,
    anim,
    pictured,
    disposed: () => disposed,
    delays: () => Object.fromEntries(canvas.getState().enterDelays),
    topics: () => Object.keys(store.getState().doc.nodes).sort(),
    steps: () => store.getState().history.undo.map((entry) => entry.kind),
    selected: () => [...store.getState().selectedIds],
    collapsed: (id: string) => store.getState().doc.nodes[id].collapsed === true,
  };
}

describe('TopicAnimations', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a delete removes the topic with its three descendants at once, in one step, and pictures all four', () => {
    const f = setup(tree(), ['a']);
    f.anim.deleteWithAnimation();
    expect(f.steps()).toEqual(['remove']);
    expect(f.topics()).toEqual(['b', 'root']);
    expect(f.pictured).toEqual([['a', 'a1', 'a11', 'a2']]);
    expect(f.selected()).toEqual(['root']);
    // No timer touches the map, the selection or the history afterwards.
    f.store.getState().undo();
    vi.advanceTimersByTime(1000);
    expect(f.topics()).toEqual(['a', 'a1', 'a11', 'a2', 'b', 'root']);
    expect(f.store.getState().history.redo.map((entry) => entry.kind)).toEqual(['remove']);
    expect(f.selected()).toEqual(['root']);
  });

  it('a delete keeps the main root out and skips ids no longer in the document', () => {
    const f = setup(tree(), ['root', 'b', 'ghost', 'a2']);
    f.anim.deleteWithAnimation();
    expect(f.pictured).toEqual([['a2', 'b']]);
    expect(f.steps()).toEqual(['remove']);
    expect(f.topics()).toEqual(['a', 'a1', 'a11', 'root']);
  });

  it('a delete of only the main root does nothing', () => {
    const f = setup(tree(), ['root']);
    f.anim.deleteWithAnimation();
    vi.advanceTimersByTime(500);
    expect(f.steps()).toEqual([]);
    expect(f.pictured).toEqual([]);
  });

  it('a second press acts on what the first left selected, however soon it comes', () => {
    const f = setup(tree(), ['a11']);
    f.anim.deleteWithAnimation();
    vi.advanceTimersByTime(30);
    f.anim.deleteWithAnimation();
    expect(f.steps()).toEqual(['remove', 'remove']);
    expect(f.topics()).toEqual(['a', 'a2', 'b', 'root']);
    expect(f.selected()).toEqual(['a']);
  });

  it('collapsing pictures the descendants and collapses at once; a toggle or an undo right after opens it', () => {
    const f = setup(tree());
    f.anim.toggleCollapseAnimated('a');
    expect(f.collapsed('a')).toBe(true);
    expect(f.pictured).toEqual([['a1', 'a11', 'a2']]);

    vi.advanceTimersByTime(30);
    f.anim.toggleCollapseAnimated('a');
    vi.advanceTimersByTime(1000);
    expect(f.collapsed('a')).toBe(false);

    f.anim.toggleCollapseAnimated('a');
    f.store.getState().undo();
    vi.advanceTimersByTime(1000);
    expect(f.collapsed('a')).toBe(false);
    expect(f.steps()).toEqual(['collapse', 'collapse']);
  });

  it('a leaf flips at once; an unknown topic does nothing', () => {
    const f = setup(tree());
    f.anim.toggleCollapseAnimated('b');
    f.anim.toggleCollapseAnimated('nope');
    expect(f.steps()).toEqual(['collapse']);
    expect(f.collapsed('b')).toBe(true);
    expect(f.pictured).toEqual([]);
  });

  it('expanding fans in by level and clears the delays 280 ms after the largest', () => {
    const f = setup(tree({ a: { collapsed: true }, a1: { collapsed: true } }));
    f.anim.toggleCollapseAnimated('a');
    expect(f.collapsed('a')).toBe(false);
    // a1 is collapsed, so its child stays hidden and gets no delay.
    expect(f.delays()).toEqual({ a1: 0, a2: 0 });

    const g = setup(tree({ root: { collapsed: true } }));
    g.anim.toggleCollapseAnimated('root');
    expect(g.delays()).toEqual({ a: 0, b: 0, a1: 24, a2: 24, a11: 48 });
    vi.advanceTimersByTime(327);
    expect(g.delays()).toHaveProperty('a11', 48);
    vi.advanceTimersByTime(1);
    expect(g.delays()).toEqual({});
  });

  it('children and grandchildren get 0 and 24 ms, gone 304 ms later', () => {
    const f = setup(tree({ a: { collapsed: true } }));
    f.anim.toggleCollapseAnimated('a');
    expect(f.delays()).toEqual({ a1: 0, a2: 0, a11: 24 });
    vi.advanceTimersByTime(303);
    expect(f.delays()).not.toEqual({});
    vi.advanceTimersByTime(1);
    expect(f.delays()).toEqual({});
  });

  it('an assistant stagger of four gives 0, 80, 160, 240 ms; an expansion meanwhile moves the clearing', () => {
    const f = setup(tree({ a: { collapsed: true } }));
    f.anim.stagger(['w', 'x', 'y', 'z']);
    expect(f.delays()).toEqual({ w: 0, x: 80, y: 160, z: 240 });
    vi.advanceTimersByTime(519);
    expect(Object.keys(f.delays())).toHaveLength(4);
    vi.advanceTimersByTime(1);
    expect(f.delays()).toEqual({});

    f.anim.stagger(['w', 'x', 'y', 'z']);
    vi.advanceTimersByTime(400);
    f.anim.toggleCollapseAnimated('a');
    vi.advanceTimersByTime(200);
    expect(f.delays()).toHaveProperty('z', 240);
    vi.advanceTimersByTime(104);
    expect(f.delays()).toEqual({});
  });

  it('dispose cancels the pending clearing of delays and ends the picture', () => {
    const f = setup(tree());
    f.anim.stagger(['x']);
    f.anim.dispose();
    vi.advanceTimersByTime(1000);
    expect(f.delays()).toEqual({ x: 0 });
    expect(f.disposed()).toBe(true);
  });

  it('ends on cyclic and shared children and on a topic without children, fading each topic once', () => {
    const doc = tree();
    doc.nodes.a.children = ['a1', 'a2', 'a1'];
    doc.nodes.a1.children = ['a', 'a11', 'root'];
    delete (doc.nodes.a2 as { children?: string[] }).children;
    const f = setup(doc, ['a']);
    f.anim.deleteWithAnimation();
    expect(f.pictured).toEqual([['a', 'a1', 'a11', 'a2']]);
    expect(f.topics()).toEqual(['b', 'root']);

    const g = setup(doc);
    g.anim.toggleCollapseAnimated('a2');
    expect(g.collapsed('a2')).toBe(true);
  });

  // a11 lists a, its parent's parent, among its children: a is not a1's to take along.
  it.each([
    { name: 'an inner topic', mainRoot: 'root' },
    { name: 'the main root', mainRoot: 'a' },
  ])(
    'a delete in a file where a grandchild lists its parent back selects the surviving parent ($name)',
    ({ mainRoot }) => {
      const doc =
        mainRoot === 'root'
          ? tree()
          : buildMap([
              { id: 'a', parent: null },
              { id: 'a1', parent: 'a' },
              { id: 'a11', parent: 'a1' },
              { id: 'a2', parent: 'a' },
            ]);
      doc.nodes.a11.children = ['a'];
      const f = setup(doc, ['a1']);
      f.anim.deleteWithAnimation();
      expect(f.pictured).toEqual([['a1', 'a11']]);
      expect(f.topics()).toEqual(mainRoot === 'root' ? ['a', 'a2', 'b', 'root'] : ['a', 'a2']);
      expect([...f.store.getState().selectedIds]).toEqual(['a']);
      expect(f.store.getState().doc.nodes.a.children).toEqual(['a2']);
    },
  );

  it.each([
    [{ ids: ['a', 'b'] }, ['a', 'b']],
    [{ ids: [] }, null],
    [{ ids: 'a' }, null],
    [{}, null],
    [null, null],
    ['ids', null],
  ])('stagger detail %j gives %j', (detail, want) => {
    expect(staggerIdsOf(detail)).toEqual(want);
  });
});
