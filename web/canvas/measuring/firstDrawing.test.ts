import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore, type DocState, type DocStore } from '../../model';
import { generateStress } from '../../model/stress';
import { buildMap } from '../../layout/testing/buildMap';
import { createEditorCanvas } from '../editor/editorCanvas';
import { viewportOfSize } from '../editor/testing/testEditor';
import { globalTimers, type EditorTimers } from '../editor/timers';
import { replacesDocument } from './firstDrawing';
import { SIZE_FLUSH_MS } from './sizeBatcher';

const map = () =>
  buildMap([
    { id: 'r', parent: null, text: 'root' },
    { id: 'a', parent: 'r', text: 'A' },
    { id: 'b', parent: 'r', text: 'B' },
  ]);

describe('a document put in place, as against an edit', () => {
  const cases: Array<[string, (s: DocState) => void, boolean]> = [
    ['a map opened in a new tab', (s) => s.openTab(generateStress(20)), true],
    ['a new map', (s) => s.newDoc(), true],
    ['the sample loaded into the tab', (s) => s.loadSample(), true],
    ['a snapshot of the same document restored', (s) => s.loadDoc(structuredClone(s.doc)), true],
    ['a topic renamed', (s) => s.rename('a', 'renamed'), false],
    ['a topic added', (s) => void s.addChild('a'), false],
    ['the only edit undone', (s) => (s.rename('a', 'x'), s.undo()), false],
    ['a selection', (s) => s.select('b'), false],
  ];
  it.each(cases)('%s: %s', (_name, act, replaced) => {
    const store = createDocStore(map());
    const before = store.getState();
    act(store.getState());
    expect(replacesDocument(store.getState(), before)).toBe(replaced);
  });

  it('a tab switched to and back', () => {
    const store = createDocStore(map());
    const first = store.getState().doc.id;
    store.getState().openTab(generateStress(20));
    const before = store.getState();
    store.getState().switchTab(first);
    expect(replacesDocument(store.getState(), before)).toBe(true);
  });
});

/** A box that is measured at the given size whenever it is observed. */
function measuredBox(report: () => void) {
  return { el: {} as Element, report };
}

describe('the first drawing of a map', () => {
  let frames: Array<() => void>;
  let timers: EditorTimers;
  let store: DocStore;
  beforeEach(() => {
    vi.useFakeTimers();
    frames = [];
    timers = {
      ...globalTimers,
      requestAnimationFrame: (callback) => frames.push(() => callback(0)),
      cancelAnimationFrame: () => undefined,
    };
    store = createDocStore(map());
  });
  afterEach(() => vi.useRealTimers());

  const setup = () => {
    const { canvas } = createEditorCanvas(store, timers, {
      viewportEl: viewportOfSize(1000, 700),
      viewportSize: { width: 1000, height: 700 },
    });
    const commits: number[] = [];
    canvas.state.subscribe((s, before) => {
      if (s.measuredSizes !== before.measuredSizes) commits.push(s.measuredSizes.size);
    });
    /** One measuring pass over the given boxes, as the size observer delivers it. */
    const measure = async (sizes: Record<string, number>) => {
      for (const [id, width] of Object.entries(sizes)) {
        const box = measuredBox(() => canvas.reportSize(id, width, 37));
        canvas.observeSize(box.el, box.report);
      }
      await Promise.resolve();
    };
    const nextFrame = () => frames.splice(0).forEach((f) => f());
    return { canvas, commits, measure, nextFrame };
  };

  it('commits the sizes of its measuring pass at once, and later reports after the batch delay', async () => {
    const { canvas, commits, measure } = setup();
    expect(canvas.state.getState().drawingAnew).toBe(true);
    await measure({ r: 90, a: 40, b: 41 });
    expect(commits).toEqual([3]);
    expect(canvas.state.getState().drawingAnew).toBe(false);

    // An edit's box waits for the batch, as every later report does.
    await measure({ a: 70 });
    expect(commits).toEqual([3]);
    vi.advanceTimersByTime(SIZE_FLUSH_MS);
    expect(commits).toEqual([3, 3]);
  });

  it('begins again for each map put in place, not for an edit', async () => {
    const { canvas, commits, measure } = setup();
    await measure({ r: 90 });
    store.getState().rename('a', 'longer text');
    expect(canvas.state.getState().drawingAnew).toBe(false);
    store.getState().openTab(generateStress(30));
    expect(canvas.state.getState().drawingAnew).toBe(true);
    const ids = Object.keys(store.getState().doc.nodes).slice(0, 5);
    await measure(Object.fromEntries(ids.map((id, i) => [id, 60 + i])));
    expect(commits).toEqual([1, 6]);
    expect(canvas.state.getState().drawingAnew).toBe(false);
  });

  it('ends two frames after a drawing that mounted no box, so later boxes fade in', () => {
    const { canvas, commits, nextFrame } = setup();
    canvas.drawn();
    nextFrame();
    expect(canvas.state.getState().drawingAnew).toBe(true);
    nextFrame();
    expect(canvas.state.getState().drawingAnew).toBe(false);
    expect(commits).toEqual([]);
  });
});
