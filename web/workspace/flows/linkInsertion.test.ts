import { describe, expect, it } from 'vitest';
import { setupFlows } from './flowTestSetup';
import { insertLink } from './linkFlows';
import { linkEditorPosition, textWithLink } from './linkInsertion';

describe('textWithLink', () => {
  it.each([
    [
      'replaces the selected second word',
      'hello world',
      'world',
      'world',
      'https://w.example',
      'hello [world](https://w.example)',
    ],
    [
      'appends after one space without a selection',
      'hello',
      '',
      'site',
      'https://s.example',
      'hello [site](https://s.example)',
    ],
    ['is the link alone in an empty topic', '', '', 'a', 'https://a.example', '[a](https://a.example)'],
    ['treats a blank text as empty', '   ', '', 'a', 'u', '[a](u)'],
    ['treats a blank selection as none', 'a b', ' ', 'x', 'u', 'a b [x](u)'],
    [
      'keeps "$&" in the URL literal',
      'go here',
      'here',
      'here',
      'https://x.example/?q=$&',
      'go [here](https://x.example/?q=$&)',
    ],
    ['appends when the selection is no longer in the text', 'changed', 'gone', 'g', 'u', 'changed [g](u)'],
    [
      'writes a URL holding ")" and a space so that it reads back as the link',
      'see',
      '',
      'Mercury (planet)',
      'https://en.wikipedia.org/wiki/Mercury_(planet) draft',
      'see [Mercury (planet)](https://en.wikipedia.org/wiki/Mercury_(planet%29%20draft)',
    ],
  ])('%s', (_name, current, selected, text, url, expected) => {
    expect(textWithLink(current, selected, text, url)).toBe(expected);
  });
});

describe('linkEditorPosition', () => {
  const box = (left: number, bottom: number, width = 50, height = 20) => ({ left, bottom, width, height });

  it.each([
    ['below the selected text', box(100, 200), box(10, 10), 1280, { left: 100, top: 206 }],
    ['below the topic without a selection', null, box(300, 120), 1280, { left: 300, top: 126 }],
    [
      'below the topic for a collapsed selection',
      box(0, 0, 0, 0),
      box(300, 120),
      1280,
      { left: 300, top: 126 },
    ],
    ['inside the right edge', box(1200, 50), null, 1280, { left: 988, top: 56 }],
    ['inside the left edge', box(-40, 50), null, 1280, { left: 12, top: 56 }],
  ])('opens %s', (_name, range, node, width, expected) => {
    expect(linkEditorPosition(range, node, width)).toEqual(expected);
  });
});

describe('insertLink', () => {
  it('puts the link into the topic text as one undoable edit', () => {
    const s = setupFlows();
    const { doc } = s.store.getState();
    insertLink(
      s.deps,
      { nodeId: doc.rootId, selectedText: 'Plan', pos: { left: 0, top: 0 } },
      'Plan',
      'https://p.example',
    );
    const after = s.store.getState();
    expect(after.doc.nodes[doc.rootId].text).toBe('[Plan](https://p.example)');
    expect(after.history.undo.at(-1)?.kind).toBe('updateText');
  });
});
