/**
 * The pressed key's name. Under X, Shift+Tab is the key ISO_Left_Tab, which the desktop's web view names
 * "Unidentified" while its code stays Tab: every Shift+Tab row would miss it.
 */
export function keyName(event: Pick<KeyboardEvent, 'key' | 'code'>): string {
  return event.key === 'Unidentified' && event.code === 'Tab' ? 'Tab' : event.key;
}
