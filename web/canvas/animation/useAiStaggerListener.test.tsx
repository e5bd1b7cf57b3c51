// @vitest-environment happy-dom
import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { AI_STAGGER_EVENT, useAiStaggerListener } from './useAiStaggerListener';

describe('useAiStaggerListener', () => {
  it('passes on well-formed events only', () => {
    const seen: string[][] = [];
    renderHook(() => useAiStaggerListener((ids) => seen.push([...ids])));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT, { detail: { ids: ['x', 'y'] } }));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT, { detail: { ids: [] } }));
    window.dispatchEvent(new CustomEvent(AI_STAGGER_EVENT));
    expect(seen).toEqual([['x', 'y']]);
  });
});
