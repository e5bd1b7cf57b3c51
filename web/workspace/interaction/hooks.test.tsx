// @vitest-environment happy-dom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCanvasDrag, type DragStore } from './useCanvasDrag';
import { useMeasurementBatching } from './useMeasurementBatching';
import { AI_STAGGER_EVENT, useAiStaggerListener } from './useTopicAnimations';

function pointer(type: string, clientX: number, clientY: number) {
  window.dispatchEvent(new PointerEvent(type, { clientX, clientY, bubbles: true }));
}

describe('interaction hooks', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('useMeasurementBatching commits a burst once and keeps one callback identity', () => {
    const { result, rerender } = renderHook(() => useMeasurementBatching());
    const first = result.current.batchMeasurement;
    act(() => {
      first('a', 100, 40);
      first('b', 80, 36);
    });
    expect(result.current.measuredSizes.size).toBe(0);
    act(() => vi.advanceTimersByTime(60));
    expect(Object.fromEntries(result.current.measuredSizes)).toEqual({
      a: { width: 100, height: 40 },
      b: { width: 80, height: 36 },
    });
    rerender();
    expect(result.current.batchMeasurement).toBe(first);
  });

  function dragStore(calls: string[]): DragStore {
    return {
      getRootId: () => 'root',
      getNodes: () => ({ root: { children: ['a'] }, a: { children: [] }, b: { children: [] } }),
      getPosition: () => ({ x: 0, y: 0 }),
      getScale: () => 1,
      topicAt: (x) => (x > 100 ? 'b' : null),
      moveNode: (id, p, i) => calls.push(`move ${id} ${p} ${i}`),
      setManualPosition: (id, p) => calls.push(`place ${id} ${p.x},${p.y}`),
    };
  }

  it('useCanvasDrag follows window pointer events and drops onto the topic under the pointer', () => {
    const calls: string[] = [];
    const { result } = renderHook(() => useCanvasDrag(dragStore(calls)));
    act(() => result.current.startNodeDrag('a', { button: 0, clientX: 0, clientY: 0 }));
    act(() => pointer('pointermove', 150, 0));
    expect(result.current.dragState).toMatchObject({ nodeId: 'a', overId: 'b' });
    act(() => pointer('pointerup', 150, 0));
    expect(calls).toEqual(['move a b 0']);
    expect(result.current.dragState).toBeNull();
    // Listeners are gone after the release.
    act(() => pointer('pointerup', 150, 0));
    expect(calls).toHaveLength(1);
  });

  it.each(['pointercancel', 'blur'])('useCanvasDrag ends without effect on %s', (type) => {
    const calls: string[] = [];
    const { result } = renderHook(() => useCanvasDrag(dragStore(calls)));
    act(() => result.current.startNodeDrag('a', { button: 0, clientX: 0, clientY: 0 }));
    act(() => pointer('pointermove', 150, 0));
    act(() => {
      window.dispatchEvent(type === 'blur' ? new Event('blur') : new PointerEvent(type));
    });
    expect(result.current.dragState).toBeNull();
    act(() => pointer('pointerup', 150, 0));
    expect(calls).toEqual([]);
  });

  it('useAiStaggerListener passes on well-formed events only', () => {
    const seen: string[][] = [];
    renderHook(() => useAiStaggerListener((ids) => seen.push([...ids])));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT, { detail: { ids: ['x', 'y'] } }));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT, { detail: { ids: [] } }));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT));
    expect(seen).toEqual([['x', 'y']]);
  });
});
