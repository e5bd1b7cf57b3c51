// @vitest-environment happy-dom
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore } from '../../model';
import { EditorProvider } from '../editor/EditorContext';
import { testEditor } from '../editor/testing/testEditor';
import { useCanvasDrag } from './useCanvasDrag';

function pointer(type: string, clientX: number, clientY: number) {
  window.dispatchEvent(new PointerEvent(type, { clientX, clientY, bubbles: true }));
}

function setup() {
  const store = createDocStore(
    buildMap([
      { id: 'root', parent: null },
      { id: 'a', parent: 'root' },
      { id: 'b', parent: 'root' },
    ]),
  );
  const editor = testEditor({ store });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <EditorProvider editor={editor}>{children}</EditorProvider>
  );
  const { result } = renderHook(() => useCanvasDrag((x) => (x > 100 ? 'b' : null)), { wrapper });
  return {
    start: result.current,
    dragState: () => editor.canvas.state.getState().dragState,
    parentOfA: () => store.getState().doc.nodes.a.parentId,
    steps: () => store.getState().history.undo.length,
  };
}

describe('useCanvasDrag', () => {
  it('follows window pointer events and drops onto the topic under the pointer', () => {
    const s = setup();
    act(() => s.start('a', { button: 0, clientX: 0, clientY: 0 }));
    act(() => pointer('pointermove', 150, 0));
    expect(s.dragState()).toMatchObject({ nodeId: 'a', overId: 'b' });
    act(() => pointer('pointerup', 150, 0));
    expect(s.parentOfA()).toBe('b');
    expect(s.dragState()).toBeNull();
    // Listeners are gone after the release.
    act(() => pointer('pointerup', 150, 0));
    expect(s.steps()).toBe(1);
  });

  it.each(['pointercancel', 'blur'])('ends without effect on %s', (type) => {
    const s = setup();
    act(() => s.start('a', { button: 0, clientX: 0, clientY: 0 }));
    act(() => pointer('pointermove', 150, 0));
    act(() => {
      window.dispatchEvent(type === 'blur' ? new Event('blur') : new PointerEvent(type));
    });
    expect(s.dragState()).toBeNull();
    act(() => pointer('pointerup', 150, 0));
    expect(s.parentOfA()).toBe('root');
    expect(s.steps()).toBe(0);
  });
});
