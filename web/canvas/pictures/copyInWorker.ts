// A copy made in a worker from a picture's data URL: decoded, resized and encoded there, so neither the
// page's main thread nor its memory ever holds the decoded original.
import { readAsDataUrl } from './blobDataUrl';
import { copyType, encode, scaled } from './copyScaling';

export interface CopyRequest {
  id: number;
  src: string;
  width: number;
}

export type CopyReply = { id: number; url: string } | { id: number; error: string };

/** What a worker says once its script runs: from then on it needs nothing of the page to make copies. */
export interface CopyWorkerReady {
  ready: true;
}

const BASE64_HEAD = /^data:([^,;]*)(?:;[^,;]*)*;base64,/i;

interface Base64Decoding {
  fromBase64?: (text: string) => Uint8Array<ArrayBuffer>;
}

/** Whether a worker can make the copy of `src`: a picture in a base64 data URL. */
export function workerCanCopy(src: string): boolean {
  return BASE64_HEAD.test(src.slice(0, 256));
}

function dataUrlBlob(src: string): Blob {
  const head = BASE64_HEAD.exec(src.slice(0, 256));
  if (!head) throw new Error('not a base64 data URL');
  const text = src.slice(head[0].length);
  const native = (Uint8Array as unknown as Base64Decoding).fromBase64;
  let bytes: Uint8Array<ArrayBuffer>;
  if (typeof native === 'function') bytes = native(text);
  else {
    const binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  }
  return new Blob([bytes], { type: head[1] });
}

export async function copyInWorker({ id, src, width }: CopyRequest): Promise<CopyReply> {
  let original: ImageBitmap | null = null;
  try {
    original = await createImageBitmap(dataUrlBlob(src));
    const decoded = { source: original, width: original.width, height: original.height };
    const blob = await encode(await scaled(decoded, width), copyType(src));
    return { id, url: await readAsDataUrl(blob) };
  } catch (error) {
    return { id, error: error instanceof Error ? error.message : String(error) };
  } finally {
    original?.close();
  }
}
