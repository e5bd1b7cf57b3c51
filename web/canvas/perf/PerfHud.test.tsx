// @vitest-environment happy-dom
import { act, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { PerfHud } from './PerfHud';
import type { FrameClock } from './useFrameStats';

/** A frame clock the test advances by hand. */
function manualClock(start: number) {
  let next: ((ts: number) => void) | null = null;
  let cancelled = 0;
  const clock: FrameClock = {
    now: () => start,
    requestAnimationFrame: (cb) => {
      next = cb;
      return 1;
    },
    cancelAnimationFrame: () => {
      cancelled += 1;
      next = null;
    },
  };
  return {
    clock,
    frames(count: number, ms: number) {
      let ts = start;
      for (let i = 0; i < count; i++) {
        ts += ms;
        const cb = next;
        next = null;
        cb?.(ts);
      }
      start = ts;
    },
    get cancelled() {
      return cancelled;
    },
  };
}

const rowsOf = (container: HTMLElement) =>
  [...container.querySelectorAll('.qv-hud__row')].map((row) => row.textContent);

describe('PerfHud', () => {
  it('shows zeros first, the published values after 500 ms of frames, and stops its loop on unmount', () => {
    setLocale('en');
    const m = manualClock(0);
    const { container, rerender, unmount } = render(<PerfHud nodeCount={43} scale={1} clock={m.clock} />);
    expect(rowsOf(container)).toEqual(['FPS0', 'Frame0.0 ms', 'Long %0%', 'Nodes43', 'Scale100%']);
    expect(container.querySelector('strong')?.getAttribute('style')).toContain('#E89B9B');

    act(() => m.frames(30, 1000 / 60));
    expect(rowsOf(container)).toEqual(['FPS60', 'Frame16.7 ms', 'Long %0%', 'Nodes43', 'Scale100%']);
    expect(container.querySelector('strong')?.getAttribute('style')).toContain('var(--accent)');

    rerender(<PerfHud nodeCount={7} scale={0.15} clock={m.clock} />);
    expect(rowsOf(container).slice(3)).toEqual(['Nodes7', 'Scale15%']);

    unmount();
    expect(m.cancelled).toBe(1);
  });
});
