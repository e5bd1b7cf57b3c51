// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { memo } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n';
import { createDocument, generateSample, useDocStore } from '../model';

const renders = vi.hoisted(() => new Map<string, number>());

// Count the drawings of each topic box while keeping the box's own redraw rule.
vi.mock('../canvas/node/NodeView', async (importOriginal) => {
  const real = await importOriginal<typeof import('../canvas/node/NodeView')>();
  const Counting = (props: import('../canvas/node/NodeView').NodeViewProps) => {
    renders.set(props.node.id, (renders.get(props.node.id) ?? 0) + 1);
    return real.NodeView(props);
  };
  return { ...real, MemoNodeView: memo(Counting, real.sameNodeViewProps) };
});

const { App } = await import('./App');
const { createEditor } = await import('./editor/createEditor');
const { EditorProvider } = await import('../canvas/editor/EditorContext');

function renderApp(editor = createEditor({ store: useDocStore })) {
  return render(
    <EditorProvider editor={editor}>
      <App />
    </EditorProvider>,
  );
}

beforeEach(() => {
  vi.useFakeTimers(); // the size batch never lands here, so the layout stays on its estimates
  setLocale('en');
  useDocStore.getState().loadDoc(generateSample());
  renders.clear();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function leafWithoutChildren(): string {
  const { doc } = useDocStore.getState();
  return Object.values(doc.nodes).find((n) => n.parentId !== null && n.children.length === 0)!.id;
}

describe('App', () => {
  it('draws one box per shown topic and the connector layer first in the canvas', () => {
    const { container } = renderApp();
    const canvas = container.querySelector('.qv-canvas')!;
    expect(canvas.firstElementChild?.classList.contains('qv-connectors')).toBe(true);
    expect(canvas.querySelectorAll('.qv-node')).toHaveLength(43);
    expect(container.querySelector('.qv-body > .qv-outline')).not.toBeNull();
  });

  it('redraws only the box whose record changed, and a selection change only the boxes it touches', () => {
    renderApp();
    const leaf = leafWithoutChildren();
    const text = useDocStore.getState().doc.nodes[leaf].text;
    renders.clear();
    // Same length, so the estimated layout places every topic as before.
    act(() => useDocStore.getState().rename(leaf, text.split('').reverse().join('')));
    expect([...renders.keys()]).toEqual([leaf]);

    const root = useDocStore.getState().doc.rootId;
    act(() => useDocStore.getState().select(root));
    renders.clear();
    act(() => useDocStore.getState().select(leaf));
    expect([...renders.keys()].sort()).toEqual([leaf, root].sort());
  });

  it('fits the view when the active document changes, never after an edit', () => {
    const { container } = renderApp();
    const transform = () => (container.querySelector('.qv-canvas') as HTMLElement).style.transform;
    const fitted = transform();
    expect(fitted).not.toBe('translate3d(0px, 0px, 0) scale(1)');
    act(() => useDocStore.getState().rename(leafWithoutChildren(), 'A text of quite another length'));
    expect(transform()).toBe(fitted);
    act(() => useDocStore.getState().openTab(createDocument('Other')));
    const other = transform();
    expect(other).not.toBe(fitted);
    act(() => useDocStore.getState().renameTab(useDocStore.getState().activeDocId, 'Renamed'));
    expect(transform()).toBe(other);
  });

  it('opens the link editor on Ctrl+K in a topic being edited, and the palette from the keys elsewhere', () => {
    const editor = createEditor({ store: useDocStore });
    const { container } = renderApp(editor);
    const leaf = leafWithoutChildren();
    act(() => useDocStore.getState().startEdit(leaf));
    const field = container.querySelector(`.qv-node[data-node-id="${leaf}"] .qv-node__text`)!;
    act(() => void fireEvent.keyDown(field, { key: 'k', ctrlKey: true }));
    expect(editor.ui.getState().linkRequest).toMatchObject({ nodeId: leaf });
    expect(editor.ui.getState().commandPaletteOpen).toBe(false);
    act(() => void fireEvent.keyDown(document.body, { key: 'k', ctrlKey: true }));
    expect(editor.ui.getState().commandPaletteOpen).toBe(true);
  });
});
