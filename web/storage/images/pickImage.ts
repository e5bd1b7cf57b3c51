import type { NodeImage } from '../../model/types';
import { pickBrowserFile } from '../files/browserFileBackend';
import { open } from '../shell/dialog';
import { readFile } from '../shell/fs';
import { isDesktopShell } from '../shell/isDesktopShell';
import { IMAGE_FILE_FILTER, imageTypeFromPath } from './imageRules';
import { normalizeImage } from './normalizeImage';

export interface PickImageServices {
  inShell(): boolean;
  shell(): Promise<{ open: typeof open; readFile: typeof readFile }>;
  pickBrowserFile(accept: string): Promise<File | null>;
  normalize(blob: Blob): Promise<NodeImage>;
}

const pageServices: PickImageServices = {
  inShell: isDesktopShell,
  shell: async () => ({ open, readFile }),
  pickBrowserFile,
  normalize: normalizeImage,
};

/** The inspector's image button: null when the user chose nothing; rejects when the image does not decode. */
export async function pickImage(services: PickImageServices = pageServices): Promise<NodeImage | null> {
  if (services.inShell()) {
    const shell = await services.shell();
    const path = await shell.open({ multiple: false, filters: [IMAGE_FILE_FILTER] });
    if (typeof path !== 'string' || path === '') return null;
    const bytes = await shell.readFile(path);
    return services.normalize(new Blob([bytes.slice()], { type: imageTypeFromPath(path) }));
  }
  const file = await services.pickBrowserFile('image/*');
  return file ? services.normalize(file) : null;
}
