// The clipboard binding: what the desktop's clipboard holds, read by the shell, since the web view hands a
// paste over without images or the X text formats. The shell answers only inside a paste the user pressed.
import { invoke } from './invoke';
import { isDesktopShell } from './isDesktopShell';

/** The bytes of the image on the clipboard, or null when it holds none. */
export async function readClipboardImage(): Promise<Uint8Array | null> {
  const value = await invoke<unknown>('plugin:clipboard|read_image');
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  return ArrayBuffer.isView(value) ? new Uint8Array(value.buffer, value.byteOffset, value.byteLength) : null;
}

/** The clipboard's text, or null when it holds none. */
export async function readClipboardText(): Promise<string | null> {
  const value = await invoke<unknown>('plugin:clipboard|read_text');
  return typeof value === 'string' ? value : null;
}

/** The text a topic's field takes when the web view's own paste inserted nothing; null in a browser. */
export const desktopClipboardText = {
  readDesktopClipboardText: (): Promise<string | null> =>
    isDesktopShell() ? readClipboardText() : Promise.resolve(null),
};
