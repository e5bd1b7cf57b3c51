import { isDesktopShell } from '../shell/isDesktopShell';
import { browserFileBackend } from './browserFileBackend';
import { desktopFileBackend } from './desktopFileBackend';
import type { FileBackend } from './fileBackend';

/** Called once, at start: a bridge that appears later does not move the page into the shell. */
export function chooseFileBackend(): FileBackend {
  return isDesktopShell() ? desktopFileBackend : browserFileBackend;
}
