import { unzipSync, type UnzipFileInfo } from 'fflate';
import { t } from '../i18n';

// Each entry is inflated into a buffer of its declared size, so the declared sizes bound the memory an
// archive can take; they are all checked before the first byte is inflated.
export const XMIND_ENTRY_LIMIT = 64 * 1024 * 1024;
export const XMIND_TOTAL_LIMIT = 256 * 1024 * 1024;

const STORED = 0;
const DEFLATE = 8;

export interface XmindArchive {
  /** Entry names in archive order. */
  names: string[];
  files: Record<string, Uint8Array>;
}

function declaredSize(entry: UnzipFileInfo): number {
  // A stored entry is copied at its stored size, whatever it declares.
  return entry.compression === STORED ? Math.max(entry.size, entry.originalSize) : entry.originalSize;
}

function checkEntries(entries: readonly UnzipFileInfo[]): void {
  let total = 0;
  for (const entry of entries) {
    if (entry.compression !== STORED && entry.compression !== DEFLATE) {
      throw new Error(`unknown compression type ${entry.compression}`);
    }
    const size = declaredSize(entry);
    if (size > XMIND_ENTRY_LIMIT) throw new Error(`entry ${entry.name} is larger than 64 MiB`);
    total += size;
    if (total > XMIND_TOTAL_LIMIT) throw new Error('archive is larger than 256 MiB in all');
  }
}

function unzipChecked(bytes: Uint8Array): XmindArchive {
  const entries: UnzipFileInfo[] = [];
  // First pass: the central directory alone, nothing inflated.
  unzipSync(bytes, {
    filter: (entry) => {
      entries.push(entry);
      return false;
    },
  });
  checkEntries(entries);
  const files = unzipSync(bytes);
  return { names: entries.map((entry) => entry.name), files };
}

/** Every entry of the archive, or the reader's complaint as "io.xmindInvalidZip". */
export function readXmindArchive(bytes: ArrayBuffer | Uint8Array): XmindArchive {
  try {
    return unzipChecked(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
  } catch (reason) {
    const error = reason instanceof Error ? reason.message : String(reason);
    throw new Error(t('io.xmindInvalidZip', { error }), { cause: reason });
  }
}
