import { describe, expect, it } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { flattenOutline, isAncestor, rowAfterSubtree } from './outlineRows';

const EMPTY = '(empty node)';

function shape(doc: MapDocument): string[] {
  return flattenOutline(doc, EMPTY).rows.map((row) => `${'  '.repeat(row.depth)}${row.id}`);
}

describe('outline rows', () => {
  it.each([
    {
      name: 'main tree depth first, then floating trees in nodes order, each at depth 0',
      doc: docFrom({ R: ['A', 'B'], A: ['A1', 'A2'], F: ['F1'], G: [] }),
      rows: ['R', '  A', '    A1', '    A2', '  B', 'F', '  F1', 'G'],
    },
    {
      name: 'a collapsed topic hides its descendants',
      doc: docFrom({ R: ['A', 'B'], A: ['A1'] }, { A: { collapsed: true } }),
      rows: ['R', '  A', '  B'],
    },
    {
      name: 'a collapsed floating topic hides its children too',
      doc: docFrom({ R: ['A'], F: ['F1'] }, { F: { collapsed: true } }),
      rows: ['R', '  A', 'F'],
    },
  ])('$name', ({ doc, rows }) => {
    expect(shape(doc)).toEqual(rows);
  });

  it('survives cycles, shared and dangling child ids and missing children lists', () => {
    const doc = docFrom({ R: ['A', 'B', 'C'], A: ['A1'], A1: ['A'] });
    doc.nodes.B.children = ['A1', 'ghost', 'B'];
    (doc.nodes.C as { children?: unknown }).children = undefined;
    expect(shape(doc)).toEqual(['R', '  A', '    A1', '  B', '  C']);
    // A main root id naming no topic adds no row; R is then one more floating tree.
    doc.rootId = 'missing';
    expect(shape(doc)).toEqual(['R', '  A', '    A1', '  B', '  C']);
  });

  it('fills each row from its topic', () => {
    const doc = docFrom(
      { R: ['A', 'B'], A: ['A1'] },
      {
        R: { text: '' },
        A: { text: '**bold** and [a link](x.md)', icon: '🎯', collapsed: true, task: { done: true } },
        B: { text: '*', task: { done: false } },
      },
    );
    const { rows, indexOf } = flattenOutline(doc, EMPTY);
    expect(rows).toEqual([
      { id: 'R', depth: 0, text: EMPTY, collapsed: false, hasChildren: true, done: false, isRoot: true },
      {
        id: 'A',
        depth: 1,
        text: 'bold and a link',
        collapsed: true,
        hasChildren: true,
        icon: '🎯',
        done: true,
        isRoot: false,
      },
      { id: 'B', depth: 1, text: '*', collapsed: false, hasChildren: false, done: false, isRoot: false },
    ]);
    expect([...indexOf]).toEqual([
      ['R', 0],
      ['A', 1],
      ['B', 2],
    ]);
  });

  it('marks only the main root as root, not floating topics', () => {
    const { rows } = flattenOutline(docFrom({ R: [], F: [] }), EMPTY);
    expect(rows.map((row) => row.isRoot)).toEqual([true, false]);
  });
});

describe('isAncestor', () => {
  const doc = docFrom({ R: ['A'], A: ['A1'], A1: ['A11'] });
  it.each([
    ['R', 'A11', true],
    ['A', 'A11', true],
    ['A11', 'A11', false],
    ['A11', 'A', false],
    ['A1', 'R', false],
  ])('%s above %s: %s', (ancestor, id, expected) => {
    expect(isAncestor(doc.nodes, ancestor, id)).toBe(expected);
  });

  it('ends on a parent cycle', () => {
    const cyclic = docFrom({ R: ['A'], A: ['B'] });
    cyclic.nodes.A.parentId = 'B';
    expect(isAncestor(cyclic.nodes, 'R', 'B')).toBe(false);
  });
});

describe('the row a delete selects', () => {
  const { rows } = flattenOutline(docFrom({ R: ['A', 'B'], A: ['A1', 'A2'], F: ['F1'] }), EMPTY);
  const at = (id: string) => rows.findIndex((row) => row.id === id);
  it.each([
    ['A', 'B'], // after the whole subtree
    ['A1', 'A2'],
    ['A2', 'B'],
    ['B', 'F'], // the next tree
    ['F1', 'F'], // nothing follows: the row before
    ['F', 'B'],
  ])('deleting %s selects %s', (id, next) => {
    expect(rowAfterSubtree(rows, at(id))).toBe(next);
  });
});
