// Which environment the page runs in, and the shell's services when it is the desktop program.
import { isDesktopShell as bridgePresent } from '../shell/isDesktopShell';
import type { ShellFileServices } from './shellFileServices';

let inShell: boolean | undefined;

/** Decided once: a bridge that appears later does not move the page into the shell. */
export function isDesktopShell(): boolean {
  inShell ??= bridgePresent();
  return inShell;
}

let services: Promise<ShellFileServices> | undefined;

/** Loaded on first use, so a page without the shell never loads the bindings. */
export function loadShellFileServices(): Promise<ShellFileServices> {
  services ??= import('./shellFileServices').then((m) => m.bridgeFileServices);
  return services;
}
