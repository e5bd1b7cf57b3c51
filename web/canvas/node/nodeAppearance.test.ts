import { describe, expect, it } from 'vitest';
import type { MapNode } from '../../model/types';
import { fieldContent, nodeClassName, nodeColors, resizedImageWidth, type NodeState } from './nodeAppearance';

const base: MapNode = {
  id: 'n_a',
  parentId: 'n_root',
  text: 'A',
  children: [],
  meta: { createdAt: 0, updatedAt: 0 },
};
const idle: NodeState = {
  isRoot: false,
  isSelected: false,
  isEditing: false,
  isDragOver: false,
  isDragging: false,
  isSearchHit: false,
  isSearchCurrent: false,
};

describe('nodeClassName', () => {
  it.each([
    ['a plain topic', {}, {}, undefined, 'qv-node'],
    [
      'a task of priority 2',
      { task: { done: false, priority: 2 } },
      {},
      undefined,
      'qv-node has-task prio-2',
    ],
    ['a task without priority', { task: { done: false } }, {}, undefined, 'qv-node has-task'],
    ['a done task', { task: { done: true, priority: 1 } }, {}, undefined, 'qv-node has-task is-done prio-1'],
    ['an empty note', { note: '' }, {}, undefined, 'qv-node'],
    [
      'a note and image',
      { note: 'n', image: { src: 'data:,', naturalWidth: 1, naturalHeight: 1 } },
      {},
      undefined,
      'qv-node has-note has-image',
    ],
    ['a collapsed coloured topic', { collapsed: true }, {}, '#E8B86D', 'qv-node is-colored is-collapsed'],
    ['a root never counts as coloured', {}, { isRoot: true }, '#E8B86D', 'qv-node is-root'],
    [
      'every state at once',
      {},
      {
        isSelected: true,
        isEditing: true,
        isDragOver: true,
        isDragging: true,
        isSearchHit: true,
        isSearchCurrent: true,
      },
      undefined,
      'qv-node is-selected is-editing is-drag-over is-dragging is-search-hit is-search-current',
    ],
  ] as const)('%s', (_name, fields, state, color, expected) => {
    expect(nodeClassName({ ...base, ...fields } as MapNode, { ...idle, ...state }, color)).toBe(expected);
  });
});

describe('nodeColors', () => {
  it('fills roots with the centre fill and coloured topics with their colour, in white text', () => {
    expect(nodeColors(true, '#5B8FB9', '#E8B86D')).toEqual({
      backgroundColor: '#5B8FB9',
      borderColor: '#5B8FB9',
      color: '#ffffff',
    });
    expect(nodeColors(false, '#5B8FB9', '#E8B86D')?.backgroundColor).toBe('#E8B86D');
    expect(nodeColors(false, '#5B8FB9', undefined)).toBeUndefined();
  });
});

describe('fieldContent', () => {
  const ph = { root: 'Central Topic', other: 'Untitled' };
  it.each([
    [
      'a text with bold',
      'a **b**',
      false,
      false,
      { kind: 'markup', content: 'a **b**', isPlaceholder: false },
    ],
    [
      'a text with a bracket',
      'x [y',
      false,
      false,
      { kind: 'markup', content: 'x [y', isPlaceholder: false },
    ],
    [
      'a plain text',
      'plain <b>',
      false,
      false,
      { kind: 'plain', content: 'plain <b>', isPlaceholder: false },
    ],
    ['an empty topic', '', false, false, { kind: 'plain', content: 'Untitled', isPlaceholder: true }],
    ['an empty root', '', false, true, { kind: 'plain', content: 'Central Topic', isPlaceholder: true }],
    ['an empty topic being edited', '', true, true, { kind: 'plain', content: '', isPlaceholder: false }],
  ] as const)('%s', (_name, text, editing, root, expected) => {
    expect(fieldContent(text, editing, root, ph)).toEqual(expected);
  });
});

describe('resizedImageWidth', () => {
  it.each([
    ['150 px right at zoom 0.5 from the default stops at 500', 200, 150, 0.5, 500],
    ['50 px left at zoom 1 from 100 stops at 80', 100, -50, 1, 80],
    ['halves round upward', 200, 0.5, 1, 201],
    ['an unknown scale counts as 1', 200, 30, 0, 230],
  ])('%s', (_name, start, dx, scale, expected) => {
    expect(resizedImageWidth(start, dx, scale)).toBe(expected);
  });
});
