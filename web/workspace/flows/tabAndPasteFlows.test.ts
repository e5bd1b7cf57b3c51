import { describe, expect, it } from 'vitest';
import type { NodeImage } from '../../model/types';
import { deferred, editActive, setupFlows } from './flowTestSetup';
import { handleImagePaste } from './handleImagePaste';
import { newDocumentTab } from './newDocumentTab';
import { closeActiveTab, closeTabWithPrompt, loadSampleIntoTab, restoreSnapshot } from './tabFlows';
import { createDocument } from '../../model';

const CLOSE_PROMPT = 'This tab has unsaved changes. Close anyway?';

describe('tab flows', () => {
  it('closes a clean tab at once and asks before a dirty one; Cancel keeps it', () => {
    const s = setupFlows();
    const first = s.store.getState().activeDocId;
    newDocumentTab(s.deps);
    expect(s.steps).toEqual(['autosave-clear']);
    editActive(s.store);
    const second = s.store.getState().activeDocId;

    s.deps.confirm = (message) => (s.confirms.push(message), false);
    closeActiveTab(s.deps);
    closeTabWithPrompt(s.deps, second);
    expect(s.confirms).toEqual([CLOSE_PROMPT, CLOSE_PROMPT]);
    expect(s.store.getState().tabs).toHaveLength(2);

    closeTabWithPrompt(s.deps, first);
    expect(s.confirms).toHaveLength(2);
    expect(s.store.getState().tabs.map((tab) => tab.id)).toEqual([second]);
  });

  it('asks before the sample replaces a dirty tab', () => {
    const s = setupFlows();
    editActive(s.store);
    const before = s.store.getState().doc;
    s.deps.confirm = () => false;
    loadSampleIntoTab(s.deps);
    expect(s.store.getState().doc).toBe(before);
    s.deps.confirm = () => true;
    loadSampleIntoTab(s.deps);
    expect(s.store.getState().doc).not.toBe(before);
    expect(s.store.getState().tabs[0].dirty).toBe(false);
  });

  it('restores a snapshot into the active tab and clears the autosave', () => {
    const s = setupFlows();
    const snapshot = { ...s.store.getState().doc, title: 'Earlier' };
    restoreSnapshot(s.deps, snapshot);
    expect(s.store.getState().doc).toBe(snapshot);
    expect(s.steps).toEqual(['autosave-clear']);
  });
});

const image: NodeImage = { src: 'data:image/png;base64,AA==', naturalWidth: 4, naturalHeight: 3 };
const items = {} as DataTransferItemList;

describe('handleImagePaste', () => {
  function withTwoTopics() {
    const s = setupFlows(createDocument('Paste'));
    const { doc, addChild } = s.store.getState();
    const child = addChild(doc.rootId)!;
    s.deps.images = { imageFromClipboard: async () => image, imageFromDesktopClipboard: async () => null };
    return { s, rootId: doc.rootId, child };
  }

  it('puts the image on the one selected topic, also when the selection changes while it decodes', async () => {
    const { s, child } = withTwoTopics();
    s.store.getState().select(child);
    const decoding = deferred<NodeImage | null>();
    s.deps.images = {
      imageFromClipboard: () => decoding.promise,
      imageFromDesktopClipboard: async () => null,
    };

    const pasting = handleImagePaste(s.deps, { target: null, clipboardData: { items } });
    s.store.getState().select(null);
    decoding.resolve(image);
    await pasting;

    expect(s.store.getState().doc.nodes[child].image).toEqual(image);
  });

  it.each([
    ['the event', image, null, image],
    ["the desktop's clipboard, when the event has none", null, image, image],
    ['neither', null, null, undefined],
  ])('takes the image of %s', async (_name, fromEvent, fromDesktop, stored) => {
    const { s, child } = withTwoTopics();
    s.store.getState().select(child);
    const asked: string[] = [];
    s.deps.images = {
      imageFromClipboard: async () => (asked.push('event'), fromEvent),
      imageFromDesktopClipboard: async () => (asked.push('desktop'), fromDesktop),
    };
    await handleImagePaste(s.deps, { target: null, clipboardData: { items } });
    expect(s.store.getState().doc.nodes[child].image).toEqual(stored);
    expect(asked).toEqual(fromEvent ? ['event'] : ['event', 'desktop']);
  });

  it.each([
    ['the picture does not decode', new Error('The source image could not be decoded.')],
    ['the shell refuses the read', 'the picture on the clipboard is larger than 64 MB'],
  ])('says so when %s, and changes nothing', async (_name, reason) => {
    const { s, child } = withTwoTopics();
    s.store.getState().select(child);
    s.deps.images = {
      imageFromClipboard: async () => null,
      imageFromDesktopClipboard: () => Promise.reject(reason),
    };
    const before = s.store.getState().doc;
    await handleImagePaste(s.deps, { target: null, clipboardData: { items } });
    expect(s.store.getState().doc).toBe(before);
    const error = reason instanceof Error ? reason.message : reason;
    expect(s.alerts).toEqual([`The picture on the clipboard could not be added: ${error}`]);
  });

  it.each([
    ['two topics are selected', 'both', { items }],
    ['a field has the focus', 'input', { items }],
    ['the event has no items', 'one', {}],
  ])('changes nothing when %s', async (_name, kind, clipboardData) => {
    const { s, rootId, child } = withTwoTopics();
    s.store.getState().selectMany(kind === 'both' ? [rootId, child] : [child]);
    const target = kind === 'input' ? { tagName: 'INPUT' } : { tagName: 'DIV' };
    const before = s.store.getState().doc;
    await handleImagePaste(s.deps, { target: target as unknown as EventTarget, clipboardData });
    expect(s.store.getState().doc).toBe(before);
  });
});
