import { describe, expect, expectTypeOf, it } from 'vitest';
import { createDocStore } from '../store';
import { createDocument } from '../document';
import type { DocState } from '../storeTypes';
import type { NodeImage, Point } from '../types';
import { EDIT_PLANS } from './editPlans';

describe('the table of edit plans', () => {
  it('gives the store one method per plan, each recording through the one history path', () => {
    const store = createDocStore(createDocument('Plans'));
    for (const name of Object.keys(EDIT_PLANS))
      expect(typeof store.getState()[name as keyof DocState]).toBe('function');
    const root = store.getState().doc.rootId;
    const child = store.getState().addChild(root)!;
    store.getState().rename(child, 'x');
    store.getState().setManualPosition(child, { x: 1, y: 2 });
    store.getState().remove(child);
    expect(store.getState().history.undo.map((e) => e.kind)).toEqual([
      'add',
      'updateText',
      'manualPosition',
      'remove',
    ]);
    // A refused plan changes nothing and records nothing.
    store.getState().rename('missing', 'y');
    expect(store.getState().history.undo).toHaveLength(4);
  });

  it('types each method with the arguments and result of its plan', () => {
    expectTypeOf<DocState['addChild']>().toEqualTypeOf<(parentId: string) => string | null>();
    expectTypeOf<DocState['remove']>().parameters.toEqualTypeOf<[id?: string | null]>();
    expectTypeOf<DocState['setImage']>().parameters.toEqualTypeOf<[id: string, image?: NodeImage | null]>();
    expectTypeOf<DocState['setManualPosition']>().toEqualTypeOf<
      (id: string, position: Point | null) => void
    >();
    expectTypeOf<DocState['aiAddChildren']>().returns.toEqualTypeOf<string[]>();
  });
});
