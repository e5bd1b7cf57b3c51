import { enMessages, zhMessages, type MessageKey } from './messages';
import { getLocale } from './locale';

export type MessageParams = Readonly<Record<string, string | number>>;

export function t(key: MessageKey, params?: MessageParams): string {
  const table: Readonly<Record<string, string>> = getLocale() === 'zh' ? zhMessages : enMessages;
  // Own keys only: "constructor" and friends must come back as themselves.
  let text = Object.hasOwn(table, key) ? table[key] : key;
  if (params) {
    for (const [name, value] of Object.entries(params)) {
      // split/join, not replaceAll: a value holding "$&" must stay literal.
      text = text.split(`{${name}}`).join(String(value));
    }
  }
  return text;
}
