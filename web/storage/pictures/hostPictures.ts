// The page's one keeper inside the desktop program, shared by the crash copy and the history; a browser
// keeps its copies whole.
import { isDesktopShell } from '../shell/isDesktopShell';
import { putPicture, readPicture } from '../shell/pictures';
import { createPictureKeeper, type PictureKeeper } from './pictureKeeper';

let keeper: PictureKeeper | null = null;

export function hostPictureKeeper(): PictureKeeper | null {
  if (!isDesktopShell()) return null;
  return (keeper ??= createPictureKeeper({ put: putPicture, read: readPicture }));
}
