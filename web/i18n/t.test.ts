import { afterEach, describe, expect, it } from 'vitest';
import { t } from './t';
import { getLocale, setLocale } from './locale';
import type { Locale, MessageKey } from './messages';

const initial = getLocale();
afterEach(() => setLocale(initial));

type Case = [Locale, string, Record<string, string | number> | undefined, string];

describe('t', () => {
  it.each<Case>([
    ['en', 'time.minAgo', { n: 5 }, '5m ago'],
    ['zh', 'time.minAgo', { n: 5 }, '5 分钟前'],
    ['en', 'canvas.importFailed', { format: 'OPML', error: 'x' }, 'OPML import failed: x'],
    ['en', 'status.zoom', { pct: 150 }, 'Zoom 150%'],
    ['en', 'common.nodes', undefined, '{n} nodes'],
    ['en', 'common.close', { n: 3 }, 'Close'],
    ['en', 'no.such.key', undefined, 'no.such.key'],
    ['zh', 'no.such.key', { n: 1 }, 'no.such.key'],
    // A value carrying a later placeholder is replaced again by that later parameter.
    ['en', 'canvas.openFailed', { error: '{n} bad', n: 2 }, 'Failed to open: 2 bad'],
    // A value that comes later is not re-scanned for an earlier name.
    ['en', 'canvas.openFailed', { n: 2, error: '{n} bad' }, 'Failed to open: {n} bad'],
    // Replacement-pattern characters stay literal.
    ['en', 'canvas.openFailed', { error: "$& $$ $' $`" }, "Failed to open: $& $$ $' $`"],
    ['en', 'status.zoom', { pct: 1.5 }, 'Zoom 1.5%'],
    ['en', 'inspector.manualPos', { x: -3, y: 0 }, 'Manually positioned (-3, 0)'],
    // Prototype keys are not messages.
    ['en', 'constructor', undefined, 'constructor'],
    ['zh', 'toString', undefined, 'toString'],
    ['en', '__proto__', undefined, '__proto__'],
  ])('%s %s %j gives %j', (locale, key, params, expected) => {
    setLocale(locale);
    expect(t(key as MessageKey, params)).toBe(expected);
  });

  it('reads the current table at every call', () => {
    setLocale('en');
    expect(t('common.newDoc')).toBe('New Document');
    setLocale('zh');
    expect(t('common.newDoc')).toBe('新文档');
  });

  it('converts any parameter value to text', () => {
    setLocale('en');
    const odd = { n: null, x: undefined, y: { a: 1 } } as unknown as Record<string, string>;
    expect(t('inspector.manualPos', odd)).toBe('Manually positioned (undefined, [object Object])');
    expect(t('common.nodes', odd)).toBe('null nodes');
  });
});
