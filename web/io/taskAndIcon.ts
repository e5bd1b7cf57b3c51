import type { NodeTask } from '../model/types';

// The box or icon may end the text: a topic with an empty text is written as "[ ] " or "🎯 " and
// reaches these trimmed.
const TASK_BOX = /^\[([ xX])\](?:\s+|$)/;
// Keycaps ("#️⃣", "*️⃣", "1️⃣") are icons of the picker but not pictographs.
const ICON = /^(\p{Extended_Pictographic}\uFE0F?|[#*0-9]\uFE0F\u20E3)(?:\s+|$)/u;

export function splitTaskBox(text: string): { task?: NodeTask; text: string } {
  const match = TASK_BOX.exec(text);
  if (!match) return { text };
  return { task: { done: match[1] !== ' ' }, text: text.slice(match[0].length) };
}

export function splitIcon(text: string): { icon?: string; text: string } {
  const match = ICON.exec(text);
  if (!match) return { text };
  return { icon: match[1], text: text.slice(match[0].length) };
}
