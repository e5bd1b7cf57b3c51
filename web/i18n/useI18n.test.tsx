// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { useI18n } from './useI18n';
import { getLocale, setLocale } from './locale';

const initial = getLocale();
afterEach(() => {
  cleanup();
  setLocale(initial);
});

function Label() {
  const { locale, t } = useI18n();
  return <span data-testid="label">{`${locale}:${t('common.newDoc')}`}</span>;
}

describe('useI18n', () => {
  it('redraws a view at once when the language switches', () => {
    setLocale('zh');
    render(<Label />);
    expect(screen.getByTestId('label').textContent).toBe('zh:新文档');
    act(() => setLocale('en'));
    expect(screen.getByTestId('label').textContent).toBe('en:New Document');
  });
});
