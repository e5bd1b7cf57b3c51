// Text for the XML writers (OPML, SVG). Code points that XML 1.0 forbids would leave a file that no reader
// accepts, so they are dropped rather than escaped (they have no escaped form either).

const XML_INVALID =
  // eslint-disable-next-line no-control-regex -- these are exactly the characters to find
  /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const XML_INVALID_TEST = new RegExp(XML_INVALID.source);

export function dropXmlInvalid(text: string): string {
  return XML_INVALID_TEST.test(text) ? text.replace(XML_INVALID, '') : text;
}

const FULL_ESCAPES: Readonly<Record<string, string>> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&apos;',
};
const FULL_SPECIAL = /[&<>"']/g;
const FULL_SPECIAL_TEST = /[&<>"']/;

// One test for the common case of a text that needs nothing done: no special and no forbidden character.
// eslint-disable-next-line no-control-regex -- the forbidden characters are among those to find
const NEEDS_WORK = /[&<>"'\u0000-\u0008\u000B\u000C\u000E-\u001F\uD800-\uDFFF\uFFFE\uFFFF]/;

/** Text and attribute values of the SVG. */
export function escapeXml(text: string): string {
  if (!NEEDS_WORK.test(text)) return text;
  const clean = dropXmlInvalid(text);
  return FULL_SPECIAL_TEST.test(clean) ? clean.replace(FULL_SPECIAL, (c) => FULL_ESCAPES[c]) : clean;
}

const ATTRIBUTE_SPECIAL = /[&<>"]/g;
const ATTRIBUTE_SPECIAL_TEST = /[&<>"]/;

/** OPML leaves the apostrophe as it is: values always stand in double quotes. */
export function escapeXmlAttribute(text: string): string {
  const clean = dropXmlInvalid(text);
  return ATTRIBUTE_SPECIAL_TEST.test(clean)
    ? clean.replace(ATTRIBUTE_SPECIAL, (c) => FULL_ESCAPES[c])
    : clean;
}
