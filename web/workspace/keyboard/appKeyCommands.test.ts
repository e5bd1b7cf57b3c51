import { describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../../model';
import { createAppKeyCommands, type AppKeyDeps } from './appKeyCommands';
import { runAppKeyAction } from './runAppKeyAction';

function setup() {
  const store = createDocStore();
  const deps: AppKeyDeps = {
    store: () => store.getState(),
    flows: {
      newDocumentTab: vi.fn(),
      closeActiveTab: vi.fn(),
      saveDocument: vi.fn(async () => undefined),
      openDocumentFromDisk: vi.fn(),
    },
    togglePanel: vi.fn(),
    closeCommandPalette: vi.fn(),
    openAiPopover: vi.fn(),
    openNote: vi.fn(),
    fitAll: vi.fn(),
    zoomAt: vi.fn(),
    centerOnNode: vi.fn(),
    reveal: vi.fn(),
    deleteWithAnimation: vi.fn(),
    toggleCollapseAnimated: vi.fn(),
  };
  return { store, deps, commands: createAppKeyCommands(deps) };
}

describe('createAppKeyCommands', () => {
  it('adds topics through the store and brings each new one into view', () => {
    const { store, deps, commands } = setup();
    const rootId = store.getState().doc.rootId;
    const branch = store.getState().doc.nodes[rootId].children[0];

    runAppKeyAction({ type: 'addChild', id: branch }, commands);
    const child = store.getState().doc.nodes[branch].children.at(-1) as string;
    expect(deps.reveal).toHaveBeenLastCalledWith(child);
    expect(store.getState().editingId).toBe(child);

    runAppKeyAction({ type: 'addParent', id: child }, commands);
    const parent = store.getState().doc.nodes[child].parentId as string;
    expect(parent).not.toBe(branch);
    expect(deps.reveal).toHaveBeenLastCalledWith(parent);

    runAppKeyAction({ type: 'addSibling', id: branch }, commands);
    expect(deps.reveal).toHaveBeenCalledTimes(3);

    runAppKeyAction({ type: 'undo' }, commands);
    runAppKeyAction({ type: 'redo' }, commands);
    expect(store.getState().history.undo).toHaveLength(3);
  });

  it('selects additively, clears and selects everything through the store', () => {
    const { store, commands } = setup();
    const [a, b] = store.getState().doc.nodes[store.getState().doc.rootId].children;
    runAppKeyAction({ type: 'select', id: a, additive: false }, commands);
    runAppKeyAction({ type: 'select', id: b, additive: true }, commands);
    expect([...store.getState().selectedIds]).toEqual([a, b]);
    runAppKeyAction({ type: 'select', id: a, additive: true }, commands);
    expect([...store.getState().selectedIds]).toEqual([b]);
    runAppKeyAction({ type: 'clearSelection' }, commands);
    expect(store.getState().selectedIds.size).toBe(0);
    runAppKeyAction({ type: 'selectAll' }, commands);
    expect(store.getState().selectedIds.size).toBe(Object.keys(store.getState().doc.nodes).length);
  });

  it('hands the other actions to the root and the flows', () => {
    const { deps, commands } = setup();
    runAppKeyAction({ type: 'toggleSearch' }, commands);
    runAppKeyAction({ type: 'zoomAt', x: 1, y: 2, factor: 1.15 }, commands);
    runAppKeyAction({ type: 'saveDocument' }, commands);
    runAppKeyAction({ type: 'toggleCollapseAnimated', id: 'n' }, commands);
    expect(deps.togglePanel).toHaveBeenCalledWith('search');
    expect(deps.zoomAt).toHaveBeenCalledWith(1, 2, 1.15);
    expect(deps.flows.saveDocument).toHaveBeenCalledTimes(1);
    expect(deps.toggleCollapseAnimated).toHaveBeenCalledWith('n');
  });
});
