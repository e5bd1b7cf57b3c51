export {
  MESSAGES,
  enMessages,
  zhMessages,
  type Locale,
  type MessageKey,
  type MessageTable,
} from './messages';
export { detectLocale, getLocale, setLocale, subscribeLocale, LOCALE_STORAGE_KEY } from './locale';
export { t, type MessageParams } from './t';
export { useI18n, type I18n } from './useI18n';
