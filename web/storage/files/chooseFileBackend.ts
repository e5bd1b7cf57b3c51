import { useDocStore, type DocStore } from '../../model';
import { isDesktopShell } from '../shell/isDesktopShell';
import { browserFileBackend } from './browserFileBackend';
import { desktopFileBackendFor } from './desktopFileBackend';
import type { FileBackend } from './fileBackend';

/**
 * Called once, at start: a bridge that appears later does not move the page into the shell. Inside the
 * shell, the dialogs start where the active document of `store` lives.
 */
export function chooseFileBackend(store: DocStore = useDocStore): FileBackend {
  return isDesktopShell() ? desktopFileBackendFor(store) : browserFileBackend;
}
