import { encodeLinkTarget } from './inlineMarkup';

const TEXT_NODE = 3;
const ELEMENT_NODE = 1;

/**
 * Reads an edited topic field back into topic text with markup. The markup is parsed in a document of its
 * own, so nothing in it loads or runs, and walked with an explicit stack. The result is neither trimmed
 * nor checked against the grammar.
 */
export function htmlToInline(html: string): string {
  const parsed = new DOMParser().parseFromString(`<!doctype html><body>${html}`, 'text/html');
  let out = '';
  const pending: (Node | string)[] = [];
  const pushChildren = (node: Node): void => {
    for (let child = node.lastChild; child !== null; child = child.previousSibling) pending.push(child);
  };
  pushChildren(parsed.body);
  while (pending.length > 0) {
    const item = pending.pop() as Node | string;
    if (typeof item === 'string') {
      out += item;
      continue;
    }
    if (item.nodeType === TEXT_NODE) {
      out += item.nodeValue ?? '';
      continue;
    }
    if (item.nodeType !== ELEMENT_NODE) continue;
    const element = item as Element;
    switch (element.localName.toLowerCase()) {
      case 'strong':
      case 'b':
        out += '**';
        pending.push('**');
        break;
      case 'em':
      case 'i':
        out += '*';
        pending.push('*');
        break;
      case 'a':
        // The attribute as written: the href property would resolve it against the page's address.
        out += '[';
        pending.push(`](${encodeLinkTarget(element.getAttribute('href') ?? '')})`);
        break;
      case 'br':
        continue;
    }
    pushChildren(element);
  }
  return out;
}
