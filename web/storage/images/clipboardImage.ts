import type { NodeImage } from '../../model/types';
import { readClipboardImage } from '../shell/clipboard';
import { imageTypeFromBytes } from './imageRules';
import { normalizeImage } from './normalizeImage';

export interface ClipboardItemLike {
  readonly kind: string;
  readonly type: string;
  getAsFile(): File | null;
}

/** The first image file among the items; text items and other files are passed over. */
export function firstImageFile(items: ArrayLike<ClipboardItemLike>): File | null {
  for (let i = 0; i < items.length; i += 1) {
    const item = items[i];
    if (item.kind !== 'file' || !item.type.startsWith('image/')) continue;
    const file = item.getAsFile();
    if (file) return file;
  }
  return null;
}

/**
 * Reads the items before it returns: a paste event's items are gone once the event is over. Null
 * when there is no image; rejects when it does not decode.
 */
export function imageFromClipboard(
  items: ArrayLike<ClipboardItemLike>,
  normalize: (blob: Blob) => Promise<NodeImage> = normalizeImage,
): Promise<NodeImage | null> {
  let file: File | null;
  try {
    file = firstImageFile(items);
  } catch (error) {
    return Promise.reject(error instanceof Error ? error : new Error(String(error)));
  }
  return file ? normalize(file) : Promise.resolve(null);
}

/**
 * The image on the desktop's clipboard, read by the shell: the desktop's web view hands a paste over
 * without it. Null when the clipboard holds no image; rejects when it does not decode.
 */
export async function imageFromDesktopClipboard(
  read: () => Promise<Uint8Array | null> = readClipboardImage,
  normalize: (blob: Blob) => Promise<NodeImage> = normalizeImage,
): Promise<NodeImage | null> {
  const bytes = await read();
  if (!bytes) return null;
  return normalize(new Blob([bytes.slice()], { type: imageTypeFromBytes(bytes) }));
}
