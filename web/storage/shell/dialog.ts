// The dialog binding: native open and save dialogs and the one-button message.
import { invoke } from './invoke';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  directory?: boolean;
  defaultPath?: string;
  recursive?: boolean;
  canCreateDirectories?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
  canCreateDirectories?: boolean;
}

/** The chosen path (a list with `multiple`), or null when the user cancelled. */
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('plugin:dialog|open', { options: Object.freeze({ ...options }) });
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options: Object.freeze({ ...options }) });
}

/** Shows the text natively; resolves once it is shown, not when it is dismissed. */
export function message(text: string): Promise<void> {
  return invoke<null>('plugin:dialog|message', { message: text }).then(() => undefined);
}
