/**
 * Rows of pixels written as one zlib stream, each row led by its filter byte: the image data of a PNG file,
 * and of a PDF image read with the PNG predictors. The rows arrive band by band, so no canvas need hold the
 * whole picture; the platform's deflate does the compressing.
 */
export class DeflatedRows {
  private readonly writer: WritableStreamDefaultWriter<BufferSource>;
  private readonly output: Promise<Uint8Array<ArrayBuffer>[]>;
  private rowsWritten = 0;

  /** `channels` 4 keeps the alpha of the pixels, 3 drops it (for a picture drawn on an opaque background). */
  constructor(
    readonly width: number,
    readonly channels: 3 | 4,
  ) {
    const stream = new CompressionStream('deflate');
    this.writer = stream.writable.getWriter();
    this.output = collect(stream.readable);
    // A stream given up on rejects here; whoever awaits `finish` still hears of it.
    this.output.catch(() => undefined);
  }

  get rows(): number {
    return this.rowsWritten;
  }

  /** `rows` rows of `width` RGBA pixels each, in the order a canvas gives them. */
  async push(rgba: Uint8Array | Uint8ClampedArray, rows: number): Promise<void> {
    await this.writer.ready;
    await this.writer.write(filterRows(rgba, this.width, rows, this.channels));
    this.rowsWritten += rows;
  }

  /** Ends the stream without a result, after a failure elsewhere. */
  abort(reason: unknown): void {
    void this.writer.abort(reason).catch(() => undefined);
  }

  /** The compressed stream, in the pieces it was produced in. */
  async finish(): Promise<Uint8Array<ArrayBuffer>[]> {
    await this.writer.close();
    return this.output;
  }
}

/** PNG filter type 0: the bytes as they are. Measured no larger than the others once deflated, for pictures of
 * flat colours, and it leaves RGBA rows to be copied whole. */
const NO_FILTER = 0;

const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

export function filterRows(
  rgba: Uint8Array | Uint8ClampedArray,
  width: number,
  rows: number,
  channels: 3 | 4,
): Uint8Array<ArrayBuffer> {
  const rowBytes = 1 + width * channels;
  const out = new Uint8Array(rows * rowBytes);
  if (channels === 4) {
    for (let row = 0; row < rows; row += 1) {
      out[row * rowBytes] = NO_FILTER;
      out.set(rgba.subarray(row * width * 4, (row + 1) * width * 4), row * rowBytes + 1);
    }
    return out;
  }
  if (!LITTLE_ENDIAN || rgba.byteOffset % 4 !== 0) {
    for (let pixel = 0, at = 0; pixel < width * rows; pixel += 1) {
      if (pixel % width === 0) out[at++] = NO_FILTER;
      out.set(rgba.subarray(pixel * 4, pixel * 4 + 3), at);
      at += 3;
    }
    return out;
  }
  // Whole pixels read at once: the bytes of a little-endian word are R, G, B, A from the low end.
  const pixels = new Uint32Array(rgba.buffer, rgba.byteOffset, width * rows);
  let at = 0;
  let from = 0;
  for (let row = 0; row < rows; row += 1) {
    out[at++] = NO_FILTER;
    for (let x = 0; x < width; x += 1) {
      const pixel = pixels[from++];
      out[at] = pixel;
      out[at + 1] = pixel >>> 8;
      out[at + 2] = pixel >>> 16;
      at += 3;
    }
  }
  return out;
}

async function collect(
  readable: ReadableStream<Uint8Array<ArrayBuffer>>,
): Promise<Uint8Array<ArrayBuffer>[]> {
  const pieces: Uint8Array<ArrayBuffer>[] = [];
  const reader = readable.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return pieces;
    pieces.push(value);
  }
}
