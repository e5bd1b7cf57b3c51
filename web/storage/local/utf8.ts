// UTF-8 sizes and bytes of large texts: a document's JSON is mostly ASCII, which a scan finds far
// faster than an encoder copies it, and encoding into a buffer of the right size saves a copy.

/** The length `TextEncoder` would give, without building the bytes. */
export function utf8Length(text: string): number {
  let bytes = text.length;
  // Only the runs of other characters are walked one by one; a pair never spans two runs.
  const others = /[\u0080-\uffff]+/g;
  for (let run = others.exec(text); run !== null; run = others.exec(text)) {
    const chars = run[0];
    for (let i = 0; i < chars.length; i += 1) {
      const c = chars.charCodeAt(i);
      if (c < 0x800) bytes += 1;
      else if (c >= 0xd800 && c <= 0xdbff && (chars.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        // A pair: two units, four bytes.
        bytes += 2;
        i += 1;
      } else bytes += 2; // three bytes, a lone surrogate included (it is encoded as U+FFFD)
    }
  }
  return bytes;
}

const encoder = new TextEncoder();

export function encodeUtf8(text: string): Uint8Array {
  const bytes = new Uint8Array(utf8Length(text));
  encoder.encodeInto(text, bytes);
  return bytes;
}
