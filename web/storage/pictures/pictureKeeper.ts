// Which of the page's pictures the shell already keeps, so a record or a snapshot names them rather than
// carrying them: each picture's bytes cross once, and a later copy of the same map costs its structure only.
import type { MapDocument } from '../../model/types';
import { dataUrlBytes, dataUrlOf } from './dataUrlBytes';
import {
  dehydrate,
  pictureSources,
  rehydrate,
  type Dehydrated,
  type KeptPicture,
  type PictureRow,
} from './documentPictures';

export interface PictureShell {
  /** The name the shell keeps the bytes under. */
  put(bytes: Uint8Array): Promise<string>;
  read(sha256: string): Promise<Uint8Array>;
}

export interface PictureKeeper {
  /** The document with the pictures already kept named, at once; the others stay in it. */
  slim(doc: MapDocument): Dehydrated;
  /** Whether the document holds a picture that could yet be kept. */
  waits(slim: Dehydrated): boolean;
  /** The document with every picture that can be kept named, once the shell keeps them. */
  keep(doc: MapDocument): Promise<Dehydrated>;
  /** The stored copy with its pictures back, each the very text it was. */
  restore(doc: MapDocument, rows: readonly PictureRow[]): Promise<MapDocument>;
}

// A picture no copy has named for this many copies is forgotten: the page no longer holds on to its text.
const FORGET_AFTER = 16;

interface Entry {
  /** Null for a picture kept in its document: not a plain data URL, or the shell failed it. */
  kept: KeptPicture | null;
  used: number;
}

export function createPictureKeeper(shell: PictureShell): PictureKeeper {
  // By the text itself: the document hands the same string from one edit to the next.
  const entries = new Map<string, Entry>();
  const putting = new Map<string, Promise<void>>();
  let round = 0;

  const known = (src: string): KeptPicture | undefined => {
    const entry = entries.get(src);
    if (!entry) return undefined;
    entry.used = round;
    return entry.kept ?? undefined;
  };

  function slim(doc: MapDocument): Dehydrated {
    round += 1;
    for (const [src, entry] of entries) if (round - entry.used > FORGET_AFTER) entries.delete(src);
    return dehydrate(doc, known);
  }

  function keepOne(src: string): Promise<void> {
    const running = putting.get(src);
    if (running) return running;
    const picture = dataUrlBytes(src);
    if (!picture) {
      entries.set(src, { kept: null, used: round });
      return Promise.resolve();
    }
    const run = shell
      .put(picture.bytes)
      .then(
        (sha256) => void entries.set(src, { kept: { sha256, head: picture.head }, used: round }),
        (error: unknown) => {
          console.warn('[pictures] keep failed', error);
          entries.set(src, { kept: null, used: round });
        },
      )
      .finally(() => putting.delete(src));
    putting.set(src, run);
    return run;
  }

  return {
    slim,
    waits: (dehydrated) => dehydrated.unkept.some((src) => !entries.has(src)),
    async keep(doc) {
      // One picture at a time: decoding and handing over thirty photos in one task would hold the page.
      for (const src of pictureSources(doc)) if (!entries.has(src)) await keepOne(src);
      return slim(doc);
    },
    async restore(doc, rows) {
      const sources = new Map<string, string>();
      await Promise.all(
        rows.map(async ({ sha256, head }) => {
          try {
            const src = dataUrlOf(head, await shell.read(sha256));
            sources.set(sha256, src);
            entries.set(src, { kept: { sha256, head }, used: round });
          } catch (error) {
            console.warn('[pictures] read failed', error);
          }
        }),
      );
      return rehydrate(doc, rows, (sha256) => sources.get(sha256));
    },
  };
}
