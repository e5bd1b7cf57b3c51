import fc from 'fast-check';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { getLocale, setLocale } from '../i18n';
import { createDocument, createNode } from './document';
import { parseDocument, serializeDocument } from './documentJson';
import { newDocId, newNodeId, randomId } from './ids';
import { createDocStore } from './store';
import { docFrom } from './testing/fixtures';

const initialLocale = getLocale();
beforeEach(() => setLocale('en'));
afterEach(() => setLocale(initialLocale));

describe('parseDocument', () => {
  const minimal = '{"version":1,"rootId":"r","nodes":{"r":{}}}';

  it.each([
    ['1', 'Unsupported document version'],
    ['null', 'Unsupported document version'],
    ['[]', 'Unsupported document version'],
    ['"doc"', 'Unsupported document version'],
    ['true', 'Unsupported document version'],
    ['{"version":"1","rootId":"r","nodes":{"r":{}}}', 'Unsupported document version'],
    ['{"version":2,"rootId":"r","nodes":{"r":{}}}', 'Unsupported document version'],
    ['{"version":1}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"r"}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"x","nodes":{"r":{}}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"nodes":{"r":{}}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"constructor","nodes":{}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"toString","nodes":{"r":{}}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"r","nodes":{"r":null}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"r","nodes":{"r":"text"}}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":"0","nodes":[{}]}', 'Document corrupted: rootId not found'],
    ['{"version":1,"rootId":1,"nodes":{"1":{}}}', 'Document corrupted: rootId not found'],
  ])('%s fails with %j', (text, message) => {
    expect(() => parseDocument(text)).toThrow(new Error(message));
  });

  it('fails with the message of the current language', () => {
    setLocale('zh');
    expect(() => parseDocument('2')).toThrow('不支持的文档版本');
  });

  it('keeps the JSON reader’s own message for a syntax error', () => {
    let native = '';
    try {
      JSON.parse('{"version":');
    } catch (error) {
      native = (error as Error).message;
    }
    expect(() => parseDocument('{"version":')).toThrow(native);
  });

  it('returns a minimal document unchanged, unknown keys included', () => {
    expect(parseDocument(minimal)).toEqual({ version: 1, rootId: 'r', nodes: { r: {} } });
    const extra = parseDocument('{"version":1,"rootId":"r","nodes":{"r":{"x":1}},"future":[1]}');
    expect(JSON.parse(serializeDocument(extra))).toEqual({
      version: 1,
      rootId: 'r',
      nodes: { r: { x: 1 } },
      future: [1],
    });
  });
});

describe('serializeDocument', () => {
  it('writes a fresh document with two-space indentation, raw text and no optional keys', () => {
    const doc = createDocument();
    const json = serializeDocument(doc);
    expect(json.endsWith('}')).toBe(true);
    expect(json.split('\n')[1]).toBe('  "version": 1,');
    expect(json).toContain('"connectors": []');
    const value = JSON.parse(json);
    expect(Object.keys(value)).toEqual([
      'version',
      'id',
      'title',
      'rootId',
      'nodes',
      'connectors',
      'layout',
      'theme',
      'meta',
    ]);
    expect(value.theme).toEqual({ preset: 'light' });
    expect(value.meta.appVersion).toBe('0.1.0');
    const root = value.nodes[doc.rootId];
    expect(Object.keys(root)).toEqual(['id', 'parentId', 'text', 'children', 'meta']);
    expect(root.text).toBe('New Document');
    expect(value.title).toBe('New Document');

    const cjk = createDocument('计划 🚀');
    expect(serializeDocument(cjk)).toContain('"title": "计划 🚀"');
  });

  it('drops a removed icon and keeps "collapsed": false after collapse and expand', () => {
    const store = createDocStore(docFrom({ R: ['A'] }, { A: { icon: '⭐' } }));
    store.getState().setIcon('A', '');
    store.getState().toggleCollapse('A');
    store.getState().toggleCollapse('A');
    const node = JSON.parse(serializeDocument(store.getState().doc)).nodes.A;
    expect('icon' in node).toBe(false);
    expect(node.collapsed).toBe(false);
  });

  it('keeps the order of floating topics, and a topic brought back by undo comes last', () => {
    const store = createDocStore(docFrom({ R: [], F1: [], F2: [], F3: [] }));
    const order = () => Object.keys(parseDocument(serializeDocument(store.getState().doc)).nodes);
    expect(order()).toEqual(['R', 'F1', 'F2', 'F3']);
    store.getState().remove('F1');
    store.getState().undo();
    expect(order()).toEqual(['R', 'F2', 'F3', 'F1']);
  });

  it('round-trips any document with the same nodes order', () => {
    const id = fc.stringMatching(/^[a-z_][a-z0-9_-]{0,8}$/);
    fc.assert(
      fc.property(fc.uniqueArray(id, { minLength: 1, maxLength: 30 }), fc.string(), (ids, text) => {
        const nodes = Object.fromEntries(
          ids.map((nodeId, i) => [nodeId, createNode({ id: nodeId, parentId: null, text: `${text}${i}` })]),
        );
        const doc = { ...createDocument(text), rootId: ids[0], nodes };
        const back = parseDocument(serializeDocument(doc));
        expect(back).toEqual(doc);
        expect(Object.keys(back.nodes)).toEqual(ids);
      }),
    );
  });
});

describe('ids and constructors', () => {
  it('draws ids from the URL-safe alphabet with the given lengths', () => {
    const many = randomId(4096);
    expect(many).toMatch(/^[A-Za-z0-9_-]{4096}$/);
    // All 64 symbols turn up in 4096 draws (failure chance below 1e-25).
    expect(new Set(many).size).toBe(64);
    const a = newNodeId();
    const b = newNodeId();
    expect(a).toHaveLength(12);
    expect(a).not.toBe(b);
    expect(a.startsWith('n_')).toBe(true);
    expect(newDocId()).toMatch(/^doc_[A-Za-z0-9_-]{16}$/);
    expect(randomId(0)).toBe('');
  });

  it('createNode keeps given keys, fills id, children and meta, and leaves absent keys out', () => {
    const node = createNode({
      parentId: 'p',
      text: 't',
      side: 'left',
      icon: undefined,
      style: { fill: '#fff' },
    });
    expect(Object.keys(node)).toEqual(['id', 'parentId', 'text', 'children', 'style', 'side', 'meta']);
    expect(node.children).toEqual([]);
    expect(node.meta.createdAt).toBe(node.meta.updatedAt);
    const given = createNode({
      id: 'x',
      parentId: null,
      text: '',
      children: ['a'],
      meta: { createdAt: 1, updatedAt: 2 },
    });
    expect(given).toEqual({
      id: 'x',
      parentId: null,
      text: '',
      children: ['a'],
      meta: { createdAt: 1, updatedAt: 2 },
    });
  });
});
