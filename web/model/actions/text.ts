import type { EditFunction } from '../history';
import { nodeOf, touchDocument, touchNode } from '../tree';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

function setText(id: string, text: string, now: number): EditFunction {
  return (d) => {
    d.nodes[id].text = text;
    touchNode(d.nodes[id], now);
    touchDocument(d, now);
  };
}

export function rename({ doc, now }: EditContext, id: string, text: string): EditOutcome<void> {
  const topic = nodeOf(doc, id);
  if (!topic || topic.text === text) return refuseVoid;
  return { kind: 'updateText', nodeId: id, edit: setText(id, text, now), result: undefined };
}

/** The assistant's replacement text: recorded even when unchanged, and never merged. */
export function aiRenameNode({ doc, now }: EditContext, id: string, text: string): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  return { kind: 'ai-rename', edit: setText(id, text, now), result: undefined };
}
