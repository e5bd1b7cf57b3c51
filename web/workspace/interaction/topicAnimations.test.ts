import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { staggerIdsOf } from './enterDelays';
import { collectSubtreeIds } from './subtree';
import { TopicAnimations, type AnimatedDoc, type TopicAnimationHost } from './topicAnimations';

type Nodes = Record<string, { children: string[]; collapsed?: boolean }>;

/** A small editable tree standing in for the store: remove and toggle act on it as the store would. */
function fakeHost(nodes: Nodes, selected: string[]) {
  const doc: AnimatedDoc & { nodes: Nodes } = { rootId: 'root', nodes };
  const calls: string[] = [];
  let leaving: ReadonlySet<string> = new Set();
  let delays: ReadonlyMap<string, number> = new Map();
  const host: TopicAnimationHost = {
    getDoc: () => doc,
    getSelectedIds: () => selected,
    selectMany: (ids) => {
      calls.push(`selectMany ${ids.join(',')}`);
      selected = ids;
    },
    remove: () => {
      calls.push('remove');
      for (const id of collectSubtreeIds(doc.nodes, selected)) delete doc.nodes[id];
      for (const n of Object.values(doc.nodes)) n.children = n.children.filter((c) => c in doc.nodes);
    },
    toggleCollapse: (id) => {
      calls.push(`toggle ${id}`);
      doc.nodes[id].collapsed = !doc.nodes[id].collapsed;
    },
    onLeavingChange: (s) => (leaving = s),
    onEnterDelaysChange: (d) => (delays = d),
  };
  return {
    host,
    doc,
    calls,
    leaving: () => [...leaving].sort(),
    delays: () => Object.fromEntries(delays),
    select: (ids: string[]) => (selected = ids),
  };
}

const tree = (): Nodes => ({
  root: { children: ['a', 'b'] },
  a: { children: ['a1', 'a2'] },
  a1: { children: ['a11'] },
  a2: { children: [] },
  a11: { children: [] },
  b: { children: [] },
});

describe('TopicAnimations', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a delete fades the topic with its three descendants, then removes them in one step', () => {
    const f = fakeHost(tree(), ['a']);
    const anim = new TopicAnimations(f.host);
    anim.deleteWithAnimation();
    expect(f.leaving()).toEqual(['a', 'a1', 'a11', 'a2']);
    vi.advanceTimersByTime(209);
    expect(f.calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(f.calls).toEqual(['selectMany a', 'remove']);
    expect(f.leaving()).toEqual([]);
    expect(Object.keys(f.doc.nodes).sort()).toEqual(['b', 'root']);
  });

  it('a delete keeps the main root out and skips ids no longer in the document', () => {
    const f = fakeHost(tree(), ['root', 'b', 'ghost', 'a2']);
    new TopicAnimations(f.host).deleteWithAnimation();
    expect(f.leaving()).toEqual(['a2', 'b']);
    vi.advanceTimersByTime(210);
    expect(f.calls).toEqual(['selectMany b,a2', 'remove']);
    expect(f.doc.nodes.root).toBeDefined();
  });

  it('a delete of only the main root does nothing', () => {
    const f = fakeHost(tree(), ['root']);
    new TopicAnimations(f.host).deleteWithAnimation();
    vi.advanceTimersByTime(500);
    expect(f.calls).toEqual([]);
    expect(f.leaving()).toEqual([]);
  });

  it('repeated presses during the fade remove once; topics removed meanwhile are not removed again', () => {
    const f = fakeHost(tree(), ['b']);
    const anim = new TopicAnimations(f.host);
    anim.deleteWithAnimation();
    vi.advanceTimersByTime(100);
    anim.deleteWithAnimation();
    vi.advanceTimersByTime(110);
    expect(f.leaving()).toEqual(['b']);
    vi.advanceTimersByTime(100);
    expect(f.calls).toEqual(['selectMany b', 'remove']);
    expect(f.leaving()).toEqual([]);
  });

  it('collapsing fades the descendants first, then toggles if still expanded', () => {
    const f = fakeHost(tree(), []);
    const anim = new TopicAnimations(f.host);
    anim.toggleCollapseAnimated('a');
    expect(f.leaving()).toEqual(['a1', 'a11', 'a2']);
    expect(f.calls).toEqual([]);
    vi.advanceTimersByTime(210);
    expect(f.calls).toEqual(['toggle a']);
    expect(f.leaving()).toEqual([]);

    // Collapsed by someone else during the fade: the timer leaves it alone.
    f.doc.nodes.a.collapsed = false;
    anim.toggleCollapseAnimated('a');
    f.doc.nodes.a.collapsed = true;
    vi.advanceTimersByTime(210);
    expect(f.calls).toEqual(['toggle a']);
  });

  it('a leaf flips at once; an unknown topic does nothing', () => {
    const f = fakeHost(tree(), []);
    const anim = new TopicAnimations(f.host);
    anim.toggleCollapseAnimated('b');
    anim.toggleCollapseAnimated('nope');
    expect(f.calls).toEqual(['toggle b']);
    expect(f.leaving()).toEqual([]);
  });

  it('expanding fans in by level and clears the delays 280 ms after the largest', () => {
    const nodes = tree();
    nodes.a.collapsed = true;
    nodes.a1.collapsed = true;
    const f = fakeHost(nodes, []);
    new TopicAnimations(f.host).toggleCollapseAnimated('a');
    expect(f.calls).toEqual(['toggle a']);
    // a1 is collapsed, so its child stays hidden and gets no delay.
    expect(f.delays()).toEqual({ a1: 0, a2: 0 });

    const g = fakeHost({ ...tree(), root: { children: ['a', 'b'], collapsed: true } }, []);
    new TopicAnimations(g.host).toggleCollapseAnimated('root');
    expect(g.delays()).toEqual({ a: 0, b: 0, a1: 24, a2: 24, a11: 48 });
    vi.advanceTimersByTime(327);
    expect(g.delays()).toHaveProperty('a11', 48);
    vi.advanceTimersByTime(1);
    expect(g.delays()).toEqual({});
  });

  it('children and grandchildren get 0 and 24 ms, gone 304 ms later', () => {
    const nodes = tree();
    nodes.a.collapsed = true;
    const f = fakeHost(nodes, []);
    new TopicAnimations(f.host).toggleCollapseAnimated('a');
    expect(f.delays()).toEqual({ a1: 0, a2: 0, a11: 24 });
    vi.advanceTimersByTime(303);
    expect(f.delays()).not.toEqual({});
    vi.advanceTimersByTime(1);
    expect(f.delays()).toEqual({});
  });

  it('an assistant stagger of four gives 0, 80, 160, 240 ms; an expansion meanwhile moves the clearing', () => {
    const nodes = tree();
    nodes.a.collapsed = true;
    const f = fakeHost(nodes, []);
    const anim = new TopicAnimations(f.host);
    anim.stagger(['w', 'x', 'y', 'z']);
    expect(f.delays()).toEqual({ w: 0, x: 80, y: 160, z: 240 });
    vi.advanceTimersByTime(519);
    expect(Object.keys(f.delays())).toHaveLength(4);
    vi.advanceTimersByTime(1);
    expect(f.delays()).toEqual({});

    anim.stagger(['w', 'x', 'y', 'z']);
    vi.advanceTimersByTime(400);
    anim.toggleCollapseAnimated('a');
    vi.advanceTimersByTime(200);
    expect(f.delays()).toHaveProperty('z', 240);
    vi.advanceTimersByTime(104);
    expect(f.delays()).toEqual({});
  });

  it('dispose cancels every pending timer', () => {
    const f = fakeHost(tree(), ['a']);
    const anim = new TopicAnimations(f.host);
    anim.deleteWithAnimation();
    anim.stagger(['x']);
    anim.dispose();
    vi.advanceTimersByTime(1000);
    expect(f.calls).toEqual([]);
    expect(f.delays()).toEqual({ x: 0 });
  });

  it('collectSubtreeIds ends on cycles and shared children and skips missing ids', () => {
    const cyclic = { a: { children: ['b', 'c'] }, b: { children: ['a', 'c'] }, c: { children: ['x'] } };
    expect(collectSubtreeIds(cyclic, ['a', 'nope'])).toEqual(['a', 'b', 'c']);
  });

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
