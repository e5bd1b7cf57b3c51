import type { NodeImage } from '../../model/types';
import { decodeWithCanvas } from './canvasCodec';
import { boundedImageSize, JPEG_QUALITY, storedImageType } from './imageRules';

/** A decoded image, held until it is encoded or closed. */
export interface DecodedImage {
  readonly width: number;
  readonly height: number;
  /** Draws the image stretched to the size, releases it, and gives the drawing as a data URL. */
  encode(width: number, height: number, type: string, quality: number): Promise<string>;
  close(): void;
}

/** Rejects with the platform's error when the bytes do not decode, whatever their type says. */
export type ImageDecoder = (blob: Blob) => Promise<DecodedImage>;

/** Every stored image is re-encoded: the source bytes never reach the document. */
export async function normalizeImage(
  blob: Blob,
  decode: ImageDecoder = decodeWithCanvas,
): Promise<Omit<NodeImage, 'displayWidth'>> {
  const image = await decode(blob);
  const { width, height } = boundedImageSize(image.width, image.height);
  const src = await image.encode(width, height, storedImageType(blob.type), JPEG_QUALITY);
  return { src, naturalWidth: width, naturalHeight: height };
}
