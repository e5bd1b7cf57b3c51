// Image intake: one normalisation behind the clipboard paste and the inspector's image button.
import { isDesktopShell } from '../shell/isDesktopShell';
import { imageFromClipboard, imageFromDesktopClipboard } from './clipboardImage';
import { normalizeImage } from './normalizeImage';
import { pickImage } from './pickImage';

export {
  boundedImageSize,
  storedImageType,
  imageTypeFromPath,
  imageTypeFromBytes,
  MAX_IMAGE_EDGE,
  JPEG_QUALITY,
} from './imageRules';
export { normalizeImage, type DecodedImage, type ImageDecoder } from './normalizeImage';
export { imageFromClipboard, imageFromDesktopClipboard, firstImageFile } from './clipboardImage';
export { pickImage } from './pickImage';

export const imageIntake = {
  normalizeImage: (blob: Blob) => normalizeImage(blob),
  imageFromClipboard: (items: DataTransferItemList) => imageFromClipboard(items),
  imageFromDesktopClipboard: () => (isDesktopShell() ? imageFromDesktopClipboard() : Promise.resolve(null)),
  pickImage: () => pickImage(),
};
