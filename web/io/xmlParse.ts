// Reading XML through the platform's parser. Searches walk the tree with explicit sibling and parent
// steps, never recursion, so a deeply nested file cannot exhaust the stack of any DOM implementation.

import { t } from '../i18n';

// The parser reports an error by handing back a document that holds a parsererror element; Chromium and
// WebKit put it inside the root element, so the whole document is searched.
const PARSER_ERROR_NAMESPACES = new Set([
  'http://www.w3.org/1999/xhtml',
  'http://www.mozilla.org/newlayout/xml/parsererror.xml',
]);

export type XmlParseResult = { ok: true; doc: Document } | { ok: false; error: string };

/** The first element below `root`, in document order, that `match` accepts. */
export function findElement(root: Node, match: (element: Element) => boolean): Element | undefined {
  let current: Element | null = firstElementOf(root);
  while (current) {
    if (match(current)) return current;
    current = nextInDocumentOrder(current, root);
  }
  return undefined;
}

export function collectElements(root: Node, match: (element: Element) => boolean): Element[] {
  const out: Element[] = [];
  findElement(root, (element) => {
    if (match(element)) out.push(element);
    return false;
  });
  return out;
}

function firstElementOf(node: Node): Element | null {
  if ('firstElementChild' in node) return (node as ParentNode).firstElementChild;
  return null;
}

function nextInDocumentOrder(element: Element, root: Node): Element | null {
  if (element.firstElementChild) return element.firstElementChild;
  let current: Element | null = element;
  while (current && current !== root) {
    if (current.nextElementSibling) return current.nextElementSibling;
    const parent: Node | null = current.parentNode;
    current = parent && parent !== root && parent.nodeType === 1 ? (parent as Element) : null;
  }
  return null;
}

/**
 * The platform's parser expands the entities a document declares for itself without a bound: a few hundred
 * bytes of nested declarations hold the page for minutes. Outlines and maps have no use for them, and a raw
 * "<!ENTITY" stands nowhere else in a well-formed file but a comment or a CDATA section.
 */
function declaresEntities(text: string): boolean {
  return text.includes('<!ENTITY');
}

export function parseXml(text: string): XmlParseResult {
  if (declaresEntities(text)) return { ok: false, error: t('io.xmlEntitiesRefused') };
  let doc: Document;
  try {
    doc = new DOMParser().parseFromString(text, 'application/xml');
  } catch (reason) {
    // Browsers report in the document; a parser that throws instead says the same thing.
    return { ok: false, error: reason instanceof Error ? reason.message : String(reason) };
  }
  const report = findElement(
    doc,
    (element) =>
      element.localName === 'parsererror' && PARSER_ERROR_NAMESPACES.has(element.namespaceURI ?? ''),
  );
  if (report) return { ok: false, error: report.textContent ?? '' };
  return { ok: true, doc };
}

/** Matches `name` with or without a namespace prefix. */
export function isNamed(element: Element, name: string): boolean {
  return element.tagName === name || element.localName === name;
}

export function childElements(parent: Element, name: string): Element[] {
  const out: Element[] = [];
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling) {
    if (isNamed(child, name)) out.push(child);
  }
  return out;
}

export function firstChildElement(parent: Element, name: string): Element | undefined {
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling) {
    if (isNamed(child, name)) return child;
  }
  return undefined;
}
