import { afterEach, describe, expect, it } from 'vitest';
import { getLocale, setLocale } from '../i18n';
import { addChildNode } from './documentBuilder';
import { generateSample } from './sample';
import { STRESS_ICONS, fillBreadthFirst, generateStress } from './stress';
import { createDocument } from './document';
import type { MapDocument } from './types';

const initialLocale = getLocale();
afterEach(() => setLocale(initialLocale));

const texts = (doc: MapDocument, ids: string[]) => ids.map((id) => doc.nodes[id].text);
const kids = (doc: MapDocument, id: string) => doc.nodes[id].children;

/** The shape without texts, ids or times: parent positions and the decorated keys. */
function shape(doc: MapDocument) {
  const ids = Object.keys(doc.nodes);
  return ids.map((id) => {
    const { parentId, children, icon, side, style } = doc.nodes[id];
    return [parentId && ids.indexOf(parentId), children.map((c) => ids.indexOf(c)), icon, side, style];
  });
}

describe('generateSample', () => {
  it('builds the 43-topic sample in English', () => {
    setLocale('en');
    const doc = generateSample();
    expect(Object.keys(doc.nodes)).toHaveLength(43);
    expect(doc.title).toBe('My Mind Map');
    const root = doc.nodes[doc.rootId];
    expect(root.text).toBe(doc.title);
    const branches = root.children.map((id) => doc.nodes[id]);
    expect(branches.map((b) => b.text)).toEqual([
      'Product Planning',
      'Tech Implementation',
      'Visual Design',
      'Growth Strategy',
      'Operations',
      'Team Collaboration',
    ]);
    expect(branches.map((b) => b.icon)).toEqual(['🎯', '⚡', '🎨', '🌱', '🌊', '✨']);
    expect(branches.map((b) => b.side)).toEqual(['right', 'left', 'right', 'left', 'right', 'left']);
    expect(branches.map((b) => b.style)).toEqual(
      [0, 1, 2, 3, 4, 0].map((paletteIndex) => ({ paletteIndex })),
    );

    const first = branches[0].children;
    expect(texts(doc, first)).toEqual(['Product Strategy', 'User Research', 'Competitor Analysis']);
    expect(texts(doc, kids(doc, first[0]))).toEqual(['Market Research', 'Tech Architecture']);
    expect(kids(doc, first[1])).toEqual([]);
    expect(texts(doc, kids(doc, first[2]))).toEqual(['Database', 'DevOps']);
    // Branch 4's last child wraps round the 25 words: words 2 and 3.
    const fifth = branches[4].children;
    expect(texts(doc, kids(doc, fifth[2]))).toEqual(['Competitor Analysis', 'Market Research']);

    // Only the branches are decorated; the order is the root, then each branch with its subtree.
    for (const node of Object.values(doc.nodes)) {
      const isBranch = node.parentId === doc.rootId;
      expect(node.icon !== undefined, node.text).toBe(isBranch);
      expect(node.style !== undefined).toBe(isBranch);
      expect(node.side !== undefined).toBe(isBranch);
    }
    expect(Object.keys(doc.nodes)[1]).toBe(branches[0].id);
    expect(Object.keys(doc.nodes).indexOf(branches[1].id)).toBe(1 + 1 + 3 + 4);
  });

  it('has the same shape in Chinese, with the product name as root', () => {
    setLocale('en');
    const en = generateSample();
    setLocale('zh');
    const zh = generateSample();
    expect(zh.title).toBe('Sorvia');
    expect(zh.nodes[zh.rootId].children.map((id) => zh.nodes[id].text)[0]).toBe('产品规划');
    expect(shape(zh)).toEqual(shape(en));
  });
});

describe('generateStress', () => {
  it.each([
    [0, 9],
    [1, 9],
    [9, 9],
    [200, 201],
    [500, 505],
    [1000, 1001],
    [2000, 2001],
    [5000, 5001],
  ])('for %d gives %d topics', (n, count) => {
    const doc = generateStress(n);
    expect(Object.keys(doc.nodes)).toHaveLength(count);
  });

  it('builds eight equal, undecorated branches filled level by level', () => {
    setLocale('en');
    const doc = generateStress(200);
    const root = doc.nodes[doc.rootId];
    expect(doc.title).toBe('Stress Test');
    expect(root.text).toBe('Stress Test · Target 200 nodes');
    const branches = root.children.map((id) => doc.nodes[id]);
    expect(branches.map((b) => b.text)).toEqual([1, 2, 3, 4, 5, 6, 7, 8].map((i) => `Branch ${i}`));
    expect(branches.map((b) => b.icon)).toEqual([...STRESS_ICONS]);
    expect(branches.map((b) => b.side)).toEqual([...Array(4).fill('right'), ...Array(4).fill('left')]);
    expect(branches.slice(0, 3).map((b) => b.children.length)).toEqual([2, 3, 4]);
    for (const node of Object.values(doc.nodes)) expect(node.style).toBeUndefined();

    const size = (id: string): number => 1 + doc.nodes[id].children.reduce((sum, c) => sum + size(c), 0);
    for (const b of branches) expect(size(b.id)).toBe(25);
    // The first child of branch b carries word 7b.
    expect(doc.nodes[branches[0].children[0]].text).toBe('Product Strategy');
    expect(doc.nodes[branches[1].children[0]].text).toBe('Database');
  });
});

describe('addChildNode and fillBreadthFirst', () => {
  it('append without touching the given document', () => {
    setLocale('en');
    const doc = createDocument('x');
    const frozen = JSON.stringify(doc);
    const { doc: next, nodeId } = addChildNode(doc, doc.rootId);
    expect(JSON.stringify(doc)).toBe(frozen);
    expect(next.nodes[nodeId]).toMatchObject({ parentId: doc.rootId, text: 'New Node' });
    expect(next.nodes[next.rootId].children).toEqual([nodeId]);
    expect(Object.keys(next.nodes)).toEqual([doc.rootId, nodeId]);
    expect(() => addChildNode(doc, 'ghost')).toThrow('Parent ghost not found');

    const filled = fillBreadthFirst(next, nodeId, 5, 1, ['a', 'b']);
    expect(Object.keys(filled.nodes)).toHaveLength(7);
    expect(filled.nodes[nodeId].children).toHaveLength(3);
    expect(fillBreadthFirst(next, nodeId, 0, 1, ['a'])).toBe(next);
  });
});
