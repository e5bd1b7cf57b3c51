import { createCopyMaker } from './makeCopy';
import { PictureCopies } from './pictureCopies';
import { createWorkerCopyMaker, type WorkerCopyMaker } from './workerCopyMaker';

let pageMaker: WorkerCopyMaker | null = null;
let pageCopies: PictureCopies | null = null;

/** The page's one set of copies, shared by every box. */
export function sharedCopies(): PictureCopies {
  pageMaker ??= createWorkerCopyMaker(createCopyMaker());
  // A copy is a data URL, which holds nothing to give back once dropped.
  pageCopies ??= new PictureCopies(pageMaker, () => {});
  return pageCopies;
}

/** Settles once the workers making the page's copies can go on without it. */
export function copyMakersStarted(): Promise<void> {
  return pageMaker?.started() ?? Promise.resolve();
}
