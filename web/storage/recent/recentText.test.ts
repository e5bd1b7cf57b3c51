import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { formatByteSize, formatRelativeTime } from './recentText';

const NOW = Date.UTC(2026, 5, 15, 12);
const DAY = 86_400_000;

beforeEach(() => setLocale('en'));

describe('formatRelativeTime', () => {
  it.each([
    [0, 'just now'],
    [-5000, 'just now'],
    [59_999, 'just now'],
    [60_000, '1m ago'],
    [3_570_000, '60m ago'],
    [3_600_000, '1h ago'],
    [5_399_999, '1h ago'],
    [5_400_000, '2h ago'],
    [DAY, '1d ago'],
    [29.4 * DAY, '29d ago'],
  ])('%i ms ago reads %s', (age, text) => {
    expect(formatRelativeTime(NOW - age, NOW)).toBe(text);
  });

  it('gives the short local date from 29.5 days on', () => {
    const time = NOW - 29.6 * DAY;
    expect(formatRelativeTime(time, NOW)).toBe(new Date(time).toLocaleDateString());
  });

  it('follows the interface language', () => {
    setLocale('zh');
    expect(formatRelativeTime(NOW - 3_570_000, NOW)).toBe('60 分钟前');
  });

  it.each([
    ['NaN', Number.NaN],
    ['a string', String(NOW)],
    ['missing', undefined],
    ['null', null],
    ['Infinity', Number.POSITIVE_INFINITY],
    ['-Infinity', Number.NEGATIVE_INFINITY],
  ])('gives no age for a time that is %s', (_name, time) => {
    expect(formatRelativeTime(time, NOW)).toBeNull();
  });
});

describe('formatByteSize', () => {
  it.each([
    [0, '0 B'],
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1_048_575, '1024.0 KB'],
    [1_048_576, '1.00 MB'],
    [2_359_296, '2.25 MB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(formatByteSize(bytes)).toBe(text);
  });
});
