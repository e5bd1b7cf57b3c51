// The crash copy of a map with pictures, inside the desktop program: the record holds the map's structure
// and names the pictures the shell keeps, so a period's write costs the structure and not the photos.
import type { MapDocument } from '../../model/types';
import type { AutosaveRecord } from '../autosave/autosaveRecord';
import { readPictureRows } from './documentPictures';
import type { PictureKeeper } from './pictureKeeper';

export interface RecordPictures {
  /**
   * The record's text; undefined for a document without pictures. Null while its pictures are being
   * handed to the shell, and `ready` is called once they are kept; when `urgent`, a picture not yet kept
   * goes into the record itself instead.
   */
  recordText(
    doc: MapDocument,
    savedAt: number,
    urgent: boolean,
    ready: () => void,
  ): string | null | undefined;
  /** The record with its pictures back. */
  restore(record: AutosaveRecord): Promise<AutosaveRecord>;
}

export function recordPictures(keeper: PictureKeeper): RecordPictures {
  return {
    recordText(doc, savedAt, urgent, ready) {
      const slim = keeper.slim(doc);
      if (slim.pictures.length === 0 && slim.unkept.length === 0) return undefined;
      if (!urgent && keeper.waits(slim)) {
        void keeper.keep(doc).then(ready);
        return null;
      }
      return JSON.stringify({ doc: slim.doc, savedAt, pictures: slim.pictures });
    },
    async restore(record) {
      const rows = readPictureRows((record as { pictures?: unknown }).pictures);
      if (!rows) return record;
      return { doc: await keeper.restore(record.doc, rows), savedAt: record.savedAt };
    },
  };
}
