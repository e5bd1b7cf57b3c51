import { useSyncExternalStore } from 'react';
import type { Locale } from './messages';
import { getLocale, setLocale, subscribeLocale } from './locale';
import { t } from './t';

export interface I18n {
  locale: Locale;
  setLocale: (code: Locale) => void;
  t: typeof t;
}

export function useI18n(): I18n {
  const locale = useSyncExternalStore(subscribeLocale, getLocale, getLocale);
  return { locale, setLocale, t };
}
