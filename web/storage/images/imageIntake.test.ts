import { describe, expect, it, vi } from 'vitest';
import type { NodeImage } from '../../model/types';
import {
  firstImageFile,
  imageFromClipboard,
  imageFromDesktopClipboard,
  type ClipboardItemLike,
} from './clipboardImage';
import { boundedImageSize, imageTypeFromBytes, imageTypeFromPath, storedImageType } from './imageRules';
import { normalizeImage, type DecodedImage } from './normalizeImage';
import { pickImage, type PickImageServices } from './pickImage';

// The platform's decoder and encoder need a real browser; here a stand-in decoder records what the
// normalisation asks of it.

describe('boundedImageSize', () => {
  it.each([
    [3840, 2160, 1920, 1080],
    [1000, 4000, 480, 1920],
    [1920, 1920, 1920, 1920],
    [1921, 1080, 1920, 1079],
    [800, 600, 800, 600],
    [5000, 1, 1920, 1],
    [1, 100_000, 1, 1920],
    [0, 0, 1, 1],
  ])('%i x %i is stored as %i x %i', (w, h, width, height) => {
    expect(boundedImageSize(w, h)).toEqual({ width, height });
  });
});

describe('the stored encoding', () => {
  it.each([
    ['image/png', 'image/png'],
    ['image/webp', 'image/png'],
    ['image/jpeg', 'image/jpeg'],
    ['image/gif', 'image/png'],
    ['image/bmp', 'image/jpeg'],
    ['image/PNG', 'image/jpeg'],
    ['', 'image/jpeg'],
  ])('a source of type "%s" is stored as %s', (source, stored) => {
    expect(storedImageType(source)).toBe(stored);
  });

  it.each([
    ['/home/u/photo.JPG', 'image/jpeg'],
    ['C:\\pics\\a.jpeg', 'image/jpeg'],
    ['a.webp', 'image/webp'],
    ['anim.gif', 'image/gif'],
    ['scan.bmp', 'image/png'],
    ['shot.png', 'image/png'],
    ['/no/extension', 'image/png'],
  ])('a picked file %s is read as %s', (path, type) => {
    expect(imageTypeFromPath(path)).toBe(type);
  });

  const ascii = (text: string) => [...text].map((c) => c.charCodeAt(0));
  it.each([
    ['a JPEG', [0xff, 0xd8, 0xff, 0xe0], 'image/jpeg'],
    ['a GIF', ascii('GIF89a'), 'image/gif'],
    ['a WebP', [...ascii('RIFF'), 0, 0, 0, 0, ...ascii('WEBP')], 'image/webp'],
    ['a RIFF that is no WebP', [...ascii('RIFF'), 0, 0, 0, 0, ...ascii('WAVE')], 'image/png'],
    ['a PNG', [0x89, ...ascii('PNG')], 'image/png'],
    ['a BMP', ascii('BM'), 'image/png'],
    ['nothing', [], 'image/png'],
  ])("the desktop clipboard's bytes of %s are read as %s", (_kind, bytes, type) => {
    expect(imageTypeFromBytes(new Uint8Array(bytes))).toBe(type);
  });
});

function decoderOf(width: number, height: number) {
  const encode = vi.fn(async (w: number, h: number, type: string) => `data:${type};base64,ENCODED${w}x${h}`);
  const close = vi.fn();
  const decode = vi.fn(async (): Promise<DecodedImage> => ({ width, height, encode, close }));
  return { decode, encode, close };
}

describe('normalizeImage', () => {
  it.each([
    ['image/png', 3840, 2160, 'image/png', 1920, 1080],
    ['image/jpeg', 1000, 4000, 'image/jpeg', 480, 1920],
    ['image/webp', 1920, 1920, 'image/png', 1920, 1920],
    ['image/gif', 40, 30, 'image/png', 40, 30],
    ['image/bmp', 40, 30, 'image/jpeg', 40, 30],
  ])('re-encodes a %s of %i x %i as %s of %i x %i', async (source, w, h, type, width, height) => {
    const { decode, encode } = decoderOf(w, h);
    const blob = new Blob([new Uint8Array([1, 2, 3])], { type: source });
    const image = await normalizeImage(blob, decode);
    expect(decode).toHaveBeenCalledWith(blob);
    expect(encode).toHaveBeenCalledWith(width, height, type, 0.85);
    expect(image).toEqual({
      src: `data:${type};base64,ENCODED${width}x${height}`,
      naturalWidth: width,
      naturalHeight: height,
    });
  });

  it('ends with the platform error for bytes that do not decode, and encodes nothing', async () => {
    const failure = new DOMException('The source image could not be decoded.', 'InvalidStateError');
    const decode = vi.fn(async () => Promise.reject(failure));
    await expect(normalizeImage(new Blob(['not an image'], { type: 'image/png' }), decode)).rejects.toBe(
      failure,
    );
  });
});

function item(
  kind: string,
  type: string,
  file: File | null = new File(['x'], 'f', { type }),
): ClipboardItemLike {
  return { kind, type, getAsFile: () => file };
}

describe('imageFromClipboard', () => {
  const image: NodeImage = { src: 'data:image/png;base64,AA', naturalWidth: 1, naturalHeight: 1 };

  it('gives null for a clipboard of text or other files, without decoding', async () => {
    const normalize = vi.fn(async () => image);
    const items = [
      item('string', 'text/plain', null),
      item('file', 'text/plain'),
      item('file', 'application/pdf'),
    ];
    await expect(imageFromClipboard(items, normalize)).resolves.toBeNull();
    expect(normalize).not.toHaveBeenCalled();
  });

  it('takes the first image file, after text and after an image item that yields no file', () => {
    const jpeg = new File(['jpeg'], 'photo.jpg', { type: 'image/jpeg' });
    const items = [
      item('string', 'text/html', null),
      item('file', 'image/png', null),
      item('file', 'image/jpeg', jpeg),
    ];
    expect(firstImageFile([...items, item('file', 'image/png')])).toBe(jpeg);
  });

  it('reads the items before it returns, while the paste event still holds them', async () => {
    const screenshot = new File(['png'], 'image.png', { type: 'image/png' });
    let gone = false;
    const items: ClipboardItemLike[] = [
      {
        kind: 'file',
        type: 'image/png',
        getAsFile: () => (gone ? null : screenshot),
      },
    ];
    const normalize = vi.fn(async (_blob: Blob) => image);
    const result = imageFromClipboard(items, normalize);
    gone = true;
    await expect(result).resolves.toBe(image);
    expect(normalize).toHaveBeenCalledWith(screenshot);
  });

  it("normalises the desktop clipboard's image under the type its bytes show; null without one", async () => {
    const normalize = vi.fn(async (blob: Blob) => ({ ...image, src: blob.type }));
    const jpeg = new Uint8Array([0xff, 0xd8, 0xff, 0xdb, 1]);
    await expect(imageFromDesktopClipboard(async () => jpeg, normalize)).resolves.toMatchObject({
      src: 'image/jpeg',
    });
    await expect(imageFromDesktopClipboard(async () => null, normalize)).resolves.toBeNull();
    expect(normalize).toHaveBeenCalledTimes(1);
  });

  it('rejects, rather than throwing into the paste handler, when the items cannot be read', async () => {
    const items: ClipboardItemLike[] = [
      {
        kind: 'file',
        type: 'image/png',
        getAsFile: () => {
          throw new Error('gone');
        },
      },
    ];
    await expect(imageFromClipboard(items)).rejects.toThrow('gone');
  });
});

function services(overrides: Partial<PickImageServices> = {}) {
  const open = vi.fn(async () => '/home/u/Pictures/scan.BMP' as string | null);
  const readFile = vi.fn(async () => new Uint8Array([66, 77, 1, 2]));
  const normalize = vi.fn(async (blob: Blob) => ({ src: blob.type, naturalWidth: 1, naturalHeight: 1 }));
  const pickBrowserFile = vi.fn(async (_accept: string) => null as File | null);
  const all: PickImageServices = {
    inShell: () => true,
    shell: async () => ({ open, readFile }),
    pickBrowserFile,
    normalize,
    ...overrides,
  };
  return { all, open, readFile, normalize, pickBrowserFile };
}

describe('pickImage', () => {
  it('inside the shell asks for one image file and reads its type from the extension', async () => {
    const { all, open, readFile, normalize } = services();
    await expect(pickImage(all)).resolves.toMatchObject({ src: 'image/png' });
    expect(open).toHaveBeenCalledWith({
      multiple: false,
      filters: [{ name: 'Images', extensions: ['png', 'jpg', 'jpeg', 'webp', 'gif', 'bmp'] }],
    });
    expect(readFile).toHaveBeenCalledWith('/home/u/Pictures/scan.BMP');
    const blob = normalize.mock.calls[0][0];
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(new Uint8Array([66, 77, 1, 2]));
  });

  it('gives null when the dialog is cancelled, and passes on a failed read', async () => {
    const cancelled = services();
    cancelled.open.mockResolvedValueOnce(null);
    await expect(pickImage(cancelled.all)).resolves.toBeNull();
    expect(cancelled.readFile).not.toHaveBeenCalled();
    const failing = services();
    failing.readFile.mockRejectedValueOnce(new Error('path not allowed'));
    await expect(pickImage(failing.all)).rejects.toThrow('path not allowed');
    expect(failing.normalize).not.toHaveBeenCalled();
  });

  it('in a browser takes the first chosen file with the type the browser gives it', async () => {
    const photo = new File(['x'], 'p.bmp', { type: 'image/bmp' });
    const { all, pickBrowserFile, normalize } = services({ inShell: () => false });
    await expect(pickImage(all)).resolves.toBeNull();
    expect(pickBrowserFile).toHaveBeenCalledWith('image/*');
    pickBrowserFile.mockResolvedValueOnce(photo);
    await pickImage(all);
    expect(normalize).toHaveBeenCalledWith(photo);
  });
});
