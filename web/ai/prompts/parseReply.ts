// Turning a finished reply into topic texts. The reply is untrusted text: it becomes topic text as
// it stands and is escaped wherever it is drawn.

const FENCE = /```(?:json)?\s*([\s\S]*?)\s*```/;
const LINE_LIMIT = 10;

// What String() names an object; an object whose own toString or valueOf is no function cannot be named.
const OBJECT_TEXT = '[object Object]';

function itemText(item: unknown): string {
  try {
    return String(item);
  } catch {
    return OBJECT_TEXT;
  }
}

function listFromJson(text: string): string[] | null {
  const open = text.indexOf('[');
  const close = text.lastIndexOf(']');
  if (open === -1 || close <= open) return null;
  let value: unknown;
  try {
    value = JSON.parse(text.slice(open, close + 1));
  } catch {
    return null;
  }
  if (!Array.isArray(value)) return null;
  const list = value as unknown[];
  // The texts take the places of the parsed items: a reply may hold tens of thousands of them, and
  // every further list of that length is one more large block to allocate and fill.
  let kept = 0;
  for (let i = 0; i < list.length; i += 1) {
    // String() gives numbers, true, false and null in their JSON form, joins nested lists with
    // commas and names an object as an object.
    const text = itemText(list[i]).trim();
    if (text !== '') list[kept++] = text;
  }
  list.length = kept;
  return list as string[];
}

export function parseNodeList(reply: string): string[] {
  const trimmed = reply.trim();
  const fence = FENCE.exec(trimmed);
  const working = fence ? fence[1].trim() : trimmed;
  const list = listFromJson(working);
  if (list) return list;
  const texts: string[] = [];
  for (const line of working.split('\n')) {
    const text = line
      .replace(/^\s*[-*•]\s*/, '')
      .replace(/^\d+[.)]\s*/, '')
      .trim();
    if (text !== '') texts.push(text);
    if (texts.length === LINE_LIMIT) break;
  }
  return texts;
}

export function cleanReplyText(reply: string): string {
  return reply
    .replace(/^["'`]+/, '')
    .replace(/["'`]+$/, '')
    .trim();
}
