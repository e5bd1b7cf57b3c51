import type { NodeImage } from '../../model/types';
import { pickBrowserFile } from '../files/browserFiles';
import { isDesktopShell, loadShellFileServices } from '../files/shellEnvironment';
import type { ShellFileServices } from '../files/shellFileServices';
import { IMAGE_FILE_FILTER, imageTypeFromPath } from './imageRules';
import { normalizeImage } from './normalizeImage';

export interface PickImageServices {
  inShell(): boolean;
  shell(): Promise<Pick<ShellFileServices, 'open' | 'readFile'>>;
  pickBrowserFile(accept: string): Promise<File | null>;
  normalize(blob: Blob): Promise<NodeImage>;
}

const pageServices: PickImageServices = {
  inShell: isDesktopShell,
  shell: loadShellFileServices,
  pickBrowserFile,
  normalize: normalizeImage,
};

/** The inspector's image button: null when the user chose nothing; rejects when the image does not decode. */
export async function pickImage(services: PickImageServices = pageServices): Promise<NodeImage | null> {
  if (services.inShell()) {
    const shell = await services.shell();
    const path = await shell.open({ multiple: false, filters: [IMAGE_FILE_FILTER] });
    if (path === null) return null;
    const bytes = await shell.readFile(path);
    return services.normalize(new Blob([bytes.slice()], { type: imageTypeFromPath(path) }));
  }
  const file = await services.pickBrowserFile('image/*');
  return file ? services.normalize(file) : null;
}
