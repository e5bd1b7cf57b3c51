import { describe, expect, it } from 'vitest';
import { OUTLINE_ROW_HEIGHT as H, ROW_OVERSCAN as O, ROW_WINDOW_THRESHOLD, rowWindow } from './rowWindow';

describe('rowWindow', () => {
  it.each([
    ['a short list draws every row', ROW_WINDOW_THRESHOLD - 1, 0, 500, null],
    ['the top of a long list', 5000, 0, 10 * H, { start: 0, end: 10 + O }],
    ['the middle, with overscan both ways', 5000, 100 * H, 10 * H, { start: 100 - O, end: 110 + O }],
    ['a part row at either edge is drawn', 5000, 100 * H + 5, 10 * H, { start: 100 - O, end: 111 + O }],
    ['the end never passes the last row', 5000, 4995 * H, 10 * H, { start: 4995 - O, end: 5000 }],
    ['a scroll past the end (elastic) stays in range', 600, 1e6, 10 * H, { start: 600, end: 600 }],
    ['a negative or unknown scroll counts as the top', 5000, Number.NaN, 10 * H, { start: 0, end: 10 + O }],
  ])('%s', (_label, count, scrollTop, height, expected) => {
    expect(rowWindow(count, scrollTop, height)).toEqual(expected);
  });

  it('a list not laid out yet draws a screenful from the top, not every row', () => {
    const range = rowWindow(10_000, 0, 0);
    expect(range?.start).toBe(0);
    expect(range!.end).toBeGreaterThan(O);
    expect(range!.end).toBeLessThan(200);
  });
});
