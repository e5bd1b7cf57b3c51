import { createCopyMaker } from './makeCopy';
import { PictureCopies } from './pictureCopies';
import { createWorkerCopyMaker } from './workerCopyMaker';

let pageCopies: PictureCopies | null = null;

/** The page's one set of copies, shared by every box. */
export function sharedCopies(): PictureCopies {
  // A copy is a data URL, which holds nothing to give back once dropped.
  pageCopies ??= new PictureCopies(createWorkerCopyMaker(createCopyMaker()), () => {});
  return pageCopies;
}
