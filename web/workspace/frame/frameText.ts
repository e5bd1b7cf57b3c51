import type { MessageKey } from '../../i18n';

export const STRESS_SIZES = [200, 500, 1000, 2000, 5000] as const;

/** Tabs show "Untitled" for an empty title; the top bar shows the title as it is. */
export function tabLabel(title: string | undefined, t: (key: MessageKey) => string): string {
  return title ? title : t('common.unnamed');
}
