// Turning a finished reply into topic texts. The reply is untrusted text: it becomes topic text as
// it stands and is escaped wherever it is drawn.

const FENCE = /```(?:json)?\s*([\s\S]*?)\s*```/;
const LINE_LIMIT = 10;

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
  // String() gives numbers, true, false and null in their JSON form, joins nested lists with commas
  // and names an object as an object.
  return value.map((item) => String(item).trim()).filter((item) => item !== '');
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
