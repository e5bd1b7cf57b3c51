// @vitest-environment happy-dom
import { act, cleanup, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getPalette } from '../../layout';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore } from '../../model';
import { EditorProvider } from '../editor/EditorContext';
import { testEditor } from '../editor/testing/testEditor';
import { MemoNodeView } from './NodeView';

afterEach(cleanup);

const doc = buildMap([
  { id: 'r', parent: null, text: 'root' },
  { id: 'a', parent: 'r', text: 'A' },
  { id: 'b', parent: 'r', text: 'B' },
]);

describe('how a topic box enters', () => {
  it('appears without its own fade-in while a map is drawn anew, and keeps so; a box mounted later fades', async () => {
    const store = createDocStore(structuredClone(doc));
    const editor = testEditor({ store });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <EditorProvider editor={editor}>{children}</EditorProvider>
    );
    const boxOf = (id: string, isSelected = false) => (
      <MemoNodeView
        key={id}
        node={store.getState().doc.nodes[id]}
        isRoot={id === 'r'}
        isSelected={isSelected}
        isEditing={false}
        isDragOver={false}
        isDragging={false}
        isSearchHit={false}
        isSearchCurrent={false}
        x={0}
        y={0}
        palette={getPalette('daylight')}
        onMeasured={(id, w, h) => editor.canvas.reportSize(id, w, h)}
        onPointerDownNode={vi.fn()}
      />
    );
    const drawnAnew = (container: HTMLElement, id: string) =>
      container.querySelector(`[data-node-id="${id}"]`)?.classList.contains('is-drawn-anew');

    expect(editor.canvas.state.getState().drawingAnew).toBe(true);
    const { container, rerender } = render(<>{[boxOf('r'), boxOf('a')]}</>, { wrapper });
    // This document lays nothing out, so no measuring pass comes: two frames after the drawing end it.
    const frame = () => new Promise<void>((done) => requestAnimationFrame(() => done()));
    await act(async () => {
      editor.canvas.drawn();
      await frame();
      await frame();
    });
    expect(editor.canvas.state.getState().drawingAnew).toBe(false);
    rerender(<>{[boxOf('r', true), boxOf('a'), boxOf('b')]}</>);
    expect([drawnAnew(container, 'r'), drawnAnew(container, 'a'), drawnAnew(container, 'b')]).toEqual([
      true,
      true,
      false,
    ]);
  });
});
