// The texts of the status bar, from the values the application root hands it.
import type { MessageKey, MessageParams } from '../../i18n';

export interface StatusBarValues {
  nodeCount: number;
  renderedCount: number;
  scale: number;
  selectedText: string | null | undefined;
  selectedCount: number;
}

export interface StatusBarText {
  nodes: string;
  rendered: string;
  zoom: string;
  selected: string | null;
  quoted: string | null;
}

export const QUOTED_TEXT_LENGTH = 30;

export function statusBarText(
  values: StatusBarValues,
  t: (key: MessageKey, params?: MessageParams) => string,
): StatusBarText {
  const text = values.selectedText ?? '';
  return {
    nodes: t('status.nodes', { n: values.nodeCount }),
    rendered: t('status.rendered', { n: values.renderedCount }),
    zoom: t('status.zoom', { pct: Math.round(values.scale * 100) }),
    selected: values.selectedCount > 0 ? t('status.selected', { n: values.selectedCount }) : null,
    // By code point, so a character outside the basic plane is never cut in half.
    quoted: text === '' ? null : `"${[...text].slice(0, QUOTED_TEXT_LENGTH).join('')}"`,
  };
}
