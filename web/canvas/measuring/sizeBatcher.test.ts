import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SizeBatcher, type SizeMap } from './sizeBatcher';

describe('SizeBatcher', () => {
  let commits: SizeMap[];
  let batcher: SizeBatcher;

  beforeEach(() => {
    vi.useFakeTimers();
    commits = [];
    batcher = new SizeBatcher((sizes) => commits.push(sizes), new Map([['a', { width: 100, height: 40 }]]));
  });
  afterEach(() => {
    batcher.dispose();
    vi.useRealTimers();
  });

  it('fifty reports within 10 ms make one commit, 60 ms after the first', () => {
    for (let i = 0; i < 50; i++) {
      batcher.report(`n${i}`, 80 + i, 36);
      if (i % 5 === 4) vi.advanceTimersByTime(1);
    }
    vi.advanceTimersByTime(49);
    expect(commits).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(commits).toHaveLength(1);
    expect(commits[0].size).toBe(51);
    expect(commits[0].get('n49')).toEqual({ width: 129, height: 36 });
    expect(commits[0].get('a')).toEqual({ width: 100, height: 40 });
  });

  it('a report during a burst does not push the flush back', () => {
    batcher.report('b', 50, 36);
    vi.advanceTimersByTime(59);
    batcher.report('c', 50, 36);
    vi.advanceTimersByTime(1);
    expect(commits).toHaveLength(1);
    expect(commits[0].has('c')).toBe(true);
  });

  it.each([
    ['+0.5 px both ways', 100.5, 40.5, false],
    ['-0.9 px width', 99.1, 40, false],
    ['+1 px width', 101, 40, true],
    ['+1 px height', 100, 41, true],
  ])('change of %s against the committed size commits: %s', (_name, width, height, commits_) => {
    batcher.report('a', width, height);
    vi.advanceTimersByTime(60);
    expect(commits.length > 0).toBe(commits_);
  });

  it('ignores a report within 1 px of the pending one', () => {
    batcher.report('b', 50, 36);
    batcher.report('b', 50.6, 36.4);
    vi.advanceTimersByTime(60);
    expect(commits[0].get('b')).toEqual({ width: 50, height: 36 });
  });

  it('a box that returns to its committed size within the batch keeps that size', () => {
    batcher.report('a', 140, 40);
    batcher.report('a', 100, 40);
    vi.advanceTimersByTime(60);
    expect(commits).toHaveLength(0);
  });

  it('a forced report commits at once with the pending ones, and the timer then does nothing', () => {
    batcher.report('b', 50, 36);
    batcher.report('img', 218, 150, true);
    expect(commits).toHaveLength(1);
    expect([...commits[0]].map(([id, s]) => `${id}:${s.width}`)).toEqual(['a:100', 'b:50', 'img:218']);
    vi.advanceTimersByTime(200);
    expect(commits).toHaveLength(1);
    // The forced commit is what later reports are compared with.
    batcher.report('img', 218.4, 150);
    vi.advanceTimersByTime(60);
    expect(commits).toHaveLength(1);
  });

  it('keeps sizes of topics it has no other knowledge of and never drops entries', () => {
    batcher.report('gone', 10, 10);
    vi.advanceTimersByTime(60);
    batcher.report('b', 20, 20);
    vi.advanceTimersByTime(60);
    expect([...commits[1].keys()].sort()).toEqual(['a', 'b', 'gone']);
  });

  it('paused, waits past the flush for the resume, then commits once with the reports that follow it', () => {
    batcher.pause();
    batcher.report('a', 120, 40);
    vi.advanceTimersByTime(60);
    batcher.report('b', 130, 40);
    vi.advanceTimersByTime(500);
    expect(commits).toHaveLength(0);
    batcher.resume();
    batcher.report('c', 140, 40);
    vi.advanceTimersByTime(59);
    expect(commits).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(commits).toHaveLength(1);
    expect([...commits[0].keys()]).toEqual(expect.arrayContaining(['a', 'b', 'c']));
    batcher.resume();
    vi.advanceTimersByTime(500);
    expect(commits).toHaveLength(1);
  });

  it('dispose cancels a pending flush', () => {
    batcher.report('b', 50, 36);
    batcher.dispose();
    vi.advanceTimersByTime(100);
    expect(commits).toHaveLength(0);
  });
});

describe('SizeBatcher during a gesture', () => {
  let commits: SizeMap[];
  let batcher: SizeBatcher;
  const estimates = new Map([['est', { width: 90, height: 36 }]]);

  beforeEach(() => {
    vi.useFakeTimers();
    commits = [];
    batcher = new SizeBatcher(
      (sizes) => commits.push(sizes),
      new Map(),
      undefined,
      (id) => estimates.get(id),
    );
  });
  afterEach(() => {
    batcher.dispose();
    vi.useRealTimers();
  });

  it('holds the flush while the gesture goes on and commits once when it settles', () => {
    batcher.holdFor(150);
    batcher.report('b', 50, 36);
    for (let i = 0; i < 10; i++) {
      vi.advanceTimersByTime(100);
      batcher.holdFor(150);
      batcher.report(`m${i}`, 60, 36);
    }
    expect(commits).toHaveLength(0);
    vi.advanceTimersByTime(149);
    expect(commits).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(commits).toHaveLength(1);
    expect(commits[0].size).toBe(11);
  });

  it('a forced report still commits at once mid-gesture', () => {
    batcher.holdFor(150);
    batcher.report('img', 200, 120, true);
    expect(commits).toHaveLength(1);
  });

  it.each([
    ['the estimate the layout used', 90, 36, 0],
    ['within a pixel of it', 90.6, 36.4, 0],
    ['another size', 120, 36, 1],
  ])('a first report of %s commits %s times', (_label, width, height, count) => {
    batcher.report('est', width, height);
    vi.advanceTimersByTime(60);
    expect(commits).toHaveLength(count);
  });
});
