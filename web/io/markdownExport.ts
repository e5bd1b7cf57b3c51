import type { MapDocument } from '../model/types';
import { TextChunks } from './textChunks';
import { oneLine, optionalText, taskOf, textOf, walkTrees } from './topicFields';

function topicLine(
  prefix: string,
  text: string,
  icon: string | undefined,
  done: boolean | undefined,
): string {
  const box = done === undefined ? '' : done ? '[x] ' : '[ ] ';
  const iconPart = icon === undefined ? '' : `${icon} `;
  // A line break inside a topic text would end its line and make the rest a note on reading.
  return prefix + box + iconPart + oneLine(text);
}

/** Headings for tree tops, nested list items below them, the note as quote lines under its topic. */
export function exportMarkdown(doc: MapDocument): string {
  const lines = new TextChunks('\n');
  walkTrees(doc, ({ id, node, depth }, top) => {
    if (top && id !== doc.rootId) lines.push('');
    const prefix = depth === 0 ? '# ' : `${'  '.repeat(depth - 1)}- `;
    const task = taskOf(node);
    lines.push(topicLine(prefix, textOf(node), optionalText(node.icon), task && task.done === true));
    const note = optionalText(node.note);
    if (note) {
      const quote = `${'  '.repeat(depth)}> `;
      for (const noteLine of note.split('\n')) lines.push(quote + noteLine);
    }
  });
  return lines.join();
}
