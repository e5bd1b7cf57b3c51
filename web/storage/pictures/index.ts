// The pictures of the crash copy and the history, kept once by the desktop shell.
export { hostPictureKeeper } from './hostPictures';
export { createPictureKeeper, type PictureKeeper, type PictureShell } from './pictureKeeper';
export { readPictureRows, type PictureRow } from './documentPictures';
