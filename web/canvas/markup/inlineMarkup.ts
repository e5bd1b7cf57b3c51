// Topic texts carry a small inline markup: [label](target), **bold** and *italic*. There is no escape
// character and no nesting; whatever does not form a token is literal text.

export type InlineKind = 'text' | 'link' | 'bold' | 'italic';

export interface InlineSegment {
  kind: InlineKind;
  /** The shown text: literal text, link label, bold or italic content. */
  value: string;
  /** The link's target; links only. */
  href?: string;
}

export interface InlineToken {
  kind: Exclude<InlineKind, 'text'>;
  start: number;
  /** Exclusive. */
  end: number;
  value: string;
  href?: string;
}

function isWhiteSpace(code: number): boolean {
  return (
    code === 0x20 ||
    (code >= 0x09 && code <= 0x0d) ||
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

function findLink(text: string, from: number): InlineToken | undefined {
  for (let open = text.indexOf('[', from); open !== -1; open = text.indexOf('[', open + 1)) {
    const close = text.indexOf(']', open + 1);
    if (close === -1) return undefined;
    if (close === open + 1 || text.charCodeAt(close + 1) !== 0x28 /* ( */) continue;
    const targetStart = close + 2;
    let stop = targetStart;
    while (stop < text.length) {
      const code = text.charCodeAt(stop);
      if (code === 0x29 /* ) */ || isWhiteSpace(code)) break;
      stop++;
    }
    if (stop === targetStart || text.charCodeAt(stop) !== 0x29) continue;
    return {
      kind: 'link',
      start: open,
      end: stop + 1,
      value: text.slice(open + 1, close),
      href: text.slice(targetStart, stop),
    };
  }
  return undefined;
}

function findBold(text: string, from: number): InlineToken | undefined {
  for (let open = text.indexOf('**', from); open !== -1; open = text.indexOf('**', open + 1)) {
    const close = text.indexOf('*', open + 2);
    if (close === -1) return undefined;
    if (close > open + 2 && text.charCodeAt(close + 1) === 0x2a) {
      return { kind: 'bold', start: open, end: close + 2, value: text.slice(open + 2, close) };
    }
  }
  return undefined;
}

/** Only the first candidate counts: when an asterisk touches it, there is no italic in this search. */
function findItalic(text: string, from: number): InlineToken | undefined {
  for (let open = text.indexOf('*', from); open !== -1; open = text.indexOf('*', open + 1)) {
    if (open + 1 >= text.length || text.charCodeAt(open + 1) === 0x2a) continue;
    const close = text.indexOf('*', open + 1);
    if (close === -1) return undefined;
    if (text.charCodeAt(open - 1) === 0x2a || text.charCodeAt(close + 1) === 0x2a) return undefined;
    return { kind: 'italic', start: open, end: close + 1, value: text.slice(open + 1, close) };
  }
  return undefined;
}

/** The earliest token at or after `from`; on equal starts a link wins over bold, bold over italic. */
export function nextInlineToken(text: string, from: number): InlineToken | undefined {
  let best: InlineToken | undefined;
  for (const candidate of [findLink(text, from), findBold(text, from), findItalic(text, from)]) {
    if (candidate !== undefined && (best === undefined || candidate.start < best.start)) best = candidate;
  }
  return best;
}

export function parseInline(text: string | null | undefined): InlineSegment[] {
  const segments: InlineSegment[] = [];
  if (typeof text !== 'string' || text === '') return segments;
  let position = 0;
  while (position < text.length) {
    const token = nextInlineToken(text, position);
    if (token === undefined) {
      segments.push({ kind: 'text', value: text.slice(position) });
      break;
    }
    if (token.start > position) segments.push({ kind: 'text', value: text.slice(position, token.start) });
    segments.push(
      token.kind === 'link'
        ? { kind: 'link', value: token.value, href: token.href }
        : { kind: token.kind, value: token.value },
    );
    position = token.end;
  }
  return segments;
}

/** The text without markup: link targets and markers disappear. */
export function inlinePlainText(text: string | null | undefined): string {
  let plain = '';
  for (const segment of parseInline(text)) plain += segment.value;
  return plain;
}

/**
 * A link target as markup can write it. The target cannot hold ")" or white space, so those are
 * percent-encoded, which names the same address; the rest is kept as it is.
 */
export function encodeLinkTarget(target: string): string {
  let written = '';
  for (const char of target) {
    const code = char.charCodeAt(0);
    if (code === 0x29 /* ) */) written += '%29';
    else if (isWhiteSpace(code)) written += encodeURIComponent(char);
    else written += char;
  }
  return written;
}

/** A link written as markup, read back as this one link; a label cannot hold "]". */
export function linkMarkup(label: string, target: string): string {
  return `[${label}](${encodeLinkTarget(target)})`;
}

export function escapeHtml(text: string): string {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;');
}

/** Markup for a topic's text field; every value is escaped, attribute values in double quotes. */
export function inlineToHtml(text: string | null | undefined): string {
  let html = '';
  for (const segment of parseInline(text)) {
    const value = escapeHtml(segment.value);
    switch (segment.kind) {
      case 'text':
        html += value;
        break;
      case 'bold':
        html += `<strong>${value}</strong>`;
        break;
      case 'italic':
        html += `<em>${value}</em>`;
        break;
      case 'link':
        html += `<a href="${escapeHtml(segment.href ?? '')}" data-link="1">${value}</a>`;
        break;
    }
  }
  return html;
}

// The field's read-back and selection wrapping live beside this file; views import all three from here.
export { htmlToInline } from './htmlToInline';
export { wrapSelection } from './wrapSelection';
