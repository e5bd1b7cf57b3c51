import { shellInternals } from './invoke';

/** True inside the desktop program: its bridge is defined before any page script runs. */
export function isDesktopShell(): boolean {
  return shellInternals() !== undefined;
}
