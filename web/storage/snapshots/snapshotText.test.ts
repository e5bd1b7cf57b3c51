import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { formatSnapshotAge, snapshotReasonLabel } from './snapshotText';

beforeEach(() => setLocale('en'));

describe('snapshot texts', () => {
  it.each([
    ['manual', 'Manual Save'],
    ['open', 'Document Opened'],
    ['pre-restore', 'Auto Backup (pre-restore)'],
    ['autosave', ''],
    ['constructor', ''],
  ])('labels the reason %s as "%s"', (reason, label) => {
    expect(snapshotReasonLabel(reason)).toBe(label);
  });

  it('tells the age by the autosave rule, seconds first', () => {
    expect(formatSnapshotAge(1000, 31_000)).toBe('30s ago');
    expect(formatSnapshotAge(0, 90_000)).toBe('2m ago');
  });

  it.each([
    ['NaN', Number.NaN],
    ['a string', '1000'],
    ['missing', undefined],
    ['null', null],
    ['Infinity', Number.POSITIVE_INFINITY],
    ['-Infinity', Number.NEGATIVE_INFINITY],
  ])('gives no age for a time that is %s', (_name, savedAt) => {
    expect(formatSnapshotAge(savedAt, 31_000)).toBeNull();
  });
});
